# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for quorbit                                         -*- shell-script -*-
# Installed as share/bash-completion/completions/quorbit, where bash-completion finds it on demand.
# It offers the options of `quorbit --help` (Exe/shell/CommandLine.cpp).

_quorbit()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} option=
    # An option's value may follow an equals sign; bash makes "=" a word of its own.
    if [[ $cur == = ]]; then
        option=$prev cur=
    elif [[ $prev == = ]] && ((COMP_CWORD >= 2)); then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*} cur=${cur#*=}
    else
        option=$prev
    fi
    case $option in
        --service | --sign-in-from-env)
            # A server's address and a screen name: nothing to offer.
            COMPREPLY=()
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W \
            '--service --sign-in-from-env --verbose -h --help --version' -- "$cur")
    fi
} &&
    complete -F _quorbit quorbit
