#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Brings the translation files Res/translations/<language>.ts up to date with the texts of the
resource bundle: every string of Res/strings.txt (context "strings", keyed by its id, the English
text as the translator's note) and every literal "text"/"title" of Res/menus/*.json and
Res/dialogs/*.json (contexts "menus" and "dialogs", keyed by the English text).

Translations already made are kept; a new text is added unfinished, a text that is gone is dropped.
A string is plural when en.ts, which holds the English plural forms only, has it as a numerus
message. Edit the files with Qt Linguist (linguist-qt6) or any text editor; the build compiles them
with lrelease.

    scripts/update-translations.py            # every language file there is
    scripts/update-translations.py nl         # starts (or updates) Res/translations/nl.ts
"""
import glob
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Res")
FOLDER = os.path.join(ROOT, "translations")
LITERAL_KEYS = {"menus": ("text",), "dialogs": ("text", "title")}


def read_strings():
    """(id, English text, note) for each string, in file order."""
    # A comment names the strings below it up to the next blank line or comment.
    strings, note, after_string = [], [], False
    with open(os.path.join(ROOT, "strings.txt"), encoding="utf-8-sig") as f:
        for line in f.read().splitlines():
            if line.startswith("#"):
                note = ([] if after_string else note) + [line[1:].strip()]
                after_string = False
            elif not line.strip():
                note, after_string = [], False
            else:
                key, text = line.split("\t", 1)
                text = re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m[1], m[1]), text)
                strings.append((key, text, " ".join(note)))
                after_string = True
    return strings


def template_texts(kind):
    """The literal texts of the menu bars or dialog templates that hold a word to translate."""
    found = []

    def walk(node):
        if isinstance(node, dict):
            for key, value in node.items():
                if key in LITERAL_KEYS[kind] and isinstance(value, str):
                    if re.search(r"[^\W\d_]", value) and value not in found:
                        found.append(value)
                else:
                    walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    for path in sorted(glob.glob(os.path.join(ROOT, kind, "*.json"))):
        with open(path, encoding="utf-8") as f:
            walk(json.load(f))
    return found


def read_ts(path):
    """{(context, source): (numerus, [translations])} of an existing file."""
    known = {}
    if not os.path.exists(path):
        return known
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            forms = [n.text or "" for n in translation.iter("numerusform")]
            if not forms:
                forms = [translation.text or ""]
            known[(name, message.findtext("source"))] = (message.get("numerus") == "yes", forms)
    return known


def add_message(context, source, note, numerus, forms, finished):
    message = ET.SubElement(context, "message")
    if numerus:
        message.set("numerus", "yes")
    ET.SubElement(message, "source").text = source
    if note:
        ET.SubElement(message, "extracomment").text = note
    translation = ET.SubElement(message, "translation")
    if not finished:
        translation.set("type", "unfinished")
    if numerus:
        for form in forms:
            ET.SubElement(translation, "numerusform").text = form
    else:
        translation.text = forms[0] if forms else ""


def update(language, plural_ids):
    path = os.path.join(FOLDER, language + ".ts")
    known = read_ts(path)
    root = ET.Element("TS", version="2.1", language=language, sourcelanguage="en")
    context = ET.SubElement(root, "context")
    ET.SubElement(context, "name").text = "strings"
    for key, text, note in read_strings():
        numerus = key in plural_ids
        if language == "en" and not numerus:
            continue  # the English texts are strings.txt itself
        forms = known.get(("strings", key), (False, []))[1]
        if numerus and len(forms) < 2:
            forms = (forms or [""]) * 2
        explained = "English: " + text + (" (" + note + ")" if note else "")
        add_message(context, key, explained, numerus, forms, any(forms))
    if language != "en":
        for kind in ("menus", "dialogs"):
            context = ET.SubElement(root, "context")
            ET.SubElement(context, "name").text = kind
            for text in template_texts(kind):
                forms = known.get((kind, text), (False, []))[1]
                add_message(context, text, None, False, forms, any(forms))
    ET.indent(root, space="    ")
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        f.write(ET.tostring(root, encoding="unicode"))
        f.write("\n")
    print(path)


def main():
    english = read_ts(os.path.join(FOLDER, "en.ts"))
    plural_ids = {source for (context, source), (numerus, _) in english.items()
                  if context == "strings" and numerus}
    languages = sys.argv[1:] or sorted(
        os.path.basename(p)[:-3] for p in glob.glob(os.path.join(FOLDER, "*.ts")))
    for language in languages:
        update(language, plural_ids)


if __name__ == "__main__":
    main()
