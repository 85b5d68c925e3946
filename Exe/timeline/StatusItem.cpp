// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/StatusItem.h"

StatusItem::StatusItem() = default;

StatusItem::~StatusItem() = default;
