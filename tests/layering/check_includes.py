#!/usr/bin/env python3
"""Checks the #include directions of the code against the allowed layers.

Usage: check_includes.py [--root DIR] [--widgets-headers DIR] [--self-test]

Rules, for every source and header outside tests/, bench/ and fuzz/:
  - Our own includes follow the folder graph below: a folder may include itself and the
    folders it lists, nothing else of ours. A folder missing from the graph is an error,
    so a new module states its place when it is added.
  - Qt Widgets only in the view folders and the status bar's window (models never include it).
  - ICU only in core/dates and the few files listed under ICU_ELSEWHERE.
  - libical only in platform/eventstore.
  - Views reach core/ only through view models: from core/ a view folder includes
    *ViewModel.h and *Protocols.h headers and the value folders, never services or stores.
  - View models (VIEW_MODEL_FOLDERS) reach the stores only through their services: the event
    store through core/calendar, the settings store through core/settings. They include no
    view folder either.
  - shell/app is the composition root and may include everything; it alone builds the
    platform's objects (the update check's fetcher, the desktop's notifications) that the
    views are handed.
  - ARCHITECTURE.md, the page that describes these floors, names every folder of the graph.
Exit status 0 when every include is allowed, 1 with one line per wrong include otherwise.
"""

import argparse
import os
import re
import sys
import tempfile

# The folder graph: each folder and the folders of ours it may include. Keep it acyclic.
LAYERS = {
    "platform/log": [],
    "core/values": [],
    "core/model": ["core/values"],
    "platform/rx": [],
    "platform/rx/qt": ["platform/rx"],
    "platform/threads": [],
    "platform/eventstore": ["core/values", "core/dates", "platform/files", "platform/threads"],
    "platform/files": [],
    "platform/settingsstore": ["platform/files"],
    "platform/notifications": ["platform/rx"],
    "resources/strings": [],
    "core/text": ["resources/strings"],
    "core/dates": ["core/model", "core/values"],
    "core/streams": ["platform/files", "platform/rx", "platform/rx/qt", "platform/notifications", "core/model", "core/values"],
    "core/services": ["core/model", "core/values", "platform/rx", "platform/rx/qt", "core/streams", "platform/files"],
    "core/links": ["core/model", "core/values", "core/services"],
    "core/calendar": ["platform/threads", "platform/eventstore", "core/model", "core/values", "core/dates", "platform/rx",
                      "platform/notifications", "core/streams"],
    "core/icons": ["core/values", "core/dates", "core/text"],
    "core/selection": ["core/dates", "core/model", "core/values", "platform/rx", "platform/notifications"],
    "core/settings": ["platform/settingsstore", "platform/rx", "platform/notifications", "core/model",
                      "core/values", "core/dates", "core/services", "core/icons", "core/streams", "core/text"],
    "core/picker": ["core/calendar", "core/settings", "core/model", "core/values", "platform/rx", "core/streams"],
    "core/shortcuts": ["platform/settingsstore"],
    "platform/desktop": ["core/dates", "core/model", "core/values", "core/services", "platform/files",
                         "platform/notifications", "platform/rx"],
    "platform/timers": ["core/streams", "platform/files", "platform/rx", "platform/rx/qt"],
    # The status bar's back ends read the tray host's click points in the X server's device
    # pixels, converted as the controls convert every screen input.
    "platform/statusbar": ["controls"],
    "platform/shortcuts": ["core/shortcuts"],
    "core/script": ["core/model", "core/values", "core/dates", "core/services", "platform/rx"],
    # Views and the shell.
    "shell/app": None,  # the composition root: may include everything
    "shell/keys": "view",
    # The main status item's model: its picture and the texts, no widgets.
    "shell/status": ["core/calendar", "core/dates", "core/icons", "core/model", "core/values", "core/services",
                     "core/settings", "core/streams", "platform/notifications", "platform/rx"],
    # The next items' view and, in the same folder (see MODEL_FILES), their model.
    "shell/next": "view",
    # The popover's content: the header, the toolbar, the grid and the event list.
    "shell/popover": "view",
    "shell/next/model": ["core/calendar", "core/dates", "core/model", "core/values", "core/services", "core/settings",
                         "core/streams", "core/text", "platform/rx"],
    "controls": "view",
    "grid": "view",
    # The calendar grid's view model: no widgets, reaches the services.
    "grid/model": ["core/calendar", "core/dates", "core/model", "core/values", "core/settings", "core/streams",
                   "core/text", "platform/notifications", "platform/rx"],
    "events": "view",
    # The event list's, rows' and details' view models and the items' actions: no widgets,
    # they reach the services.
    "events/model": ["core/calendar", "core/dates", "core/links", "core/model", "core/values", "core/services",
                     "core/settings", "core/streams", "core/text", "grid/model", "platform/notifications",
                     "platform/rx", "events/actions"],
    "events/actions": ["core/calendar", "core/dates", "core/model", "core/values", "core/services", "core/streams",
                       "core/text", "platform/notifications", "platform/rx"],
    "settings": "view",
    # The update check and its Linux fetcher and notifications.
    "core/update": ["core/services", "core/text", "core/values", "platform/rx", "platform/settingsstore"],
    "platform/update": ["core/update", "core/services", "core/text", "core/values", "platform/rx"],
}
VIEW_FOLDERS = [f for f, rule in LAYERS.items() if rule == "view"]
# Files of a view folder that form a model layer of their own: the layer, and the pattern of
# the names that are views (every other file of the folder belongs to the model layer).
MODEL_FILES = {
    "shell/next": ("shell/next/model", re.compile(r"View\.(h|cpp)$")),
}
# The view models: no widgets, no views, and the stores only through their services.
VIEW_MODEL_FOLDERS = {"core/settings", "core/picker", "grid/model", "events/model", "events/actions", "shell/status",
                      "shell/next/model"}
# Each store and the one folder of services a view model reaches it through.
STORE_SERVICES = {"platform/eventstore": "core/calendar", "platform/settingsstore": "core/settings"}
# The error the settings' writes throw, which a view model catches to report a failed write.
STORE_VALUE_HEADERS = {"platform/settingsstore/SettingsWriteError.h"}
# Platform code that works with widgets, besides the views: the status bar's own window and
# the streams of the widgets' events that the views bind to.
WIDGET_PLATFORM_FOLDERS = {"platform/statusbar", "platform/rx/qt"}
# What a view may include besides view models and protocols.
VIEW_ALLOWED = ["core/values", "core/model", "core/text", "core/dates", "platform/rx", "platform/rx/qt",
                "resources/strings", "grid/model", "events/model", "events/actions", "shell/next/model"] + VIEW_FOLDERS
# Value types that live beside their view model, which views may use as well.
VIEW_VALUE_HEADERS = {"core/settings/WeekDay.h", "core/settings/PopoverMaterial.h"}
# What a view folder may reach besides, and why: the settings window composes its tabs over
# the services it is given (launch at login, the global shortcut, the about tab's update
# check); the notes of the details find their links and check them with core/links.
VIEW_EXTRA = {
    "settings": ["core/services", "core/shortcuts", "core/update", "platform/notifications"],
    "events": ["core/links"],
}
VIEW_MODEL_HEADER = re.compile(r"^core/.+/[A-Za-z]+(ViewModel|Protocols)\.h$")

# Files outside core/dates that need ICU, each for a reason core/dates does not cover.
ICU_ELSEWHERE = {
    "core/values/Text.cpp": "Unicode normalisation of identifiers",
    "core/links/LinkDetector.cpp": "Unicode character classes while scanning for links",
    "core/text/TextMatching.cpp": "Unicode normalisation and case folding for matching texts",
    "core/text/Graphemes.cpp": "user-perceived characters when shortening titles",
}
CHECKED_TOP = ["core", "platform", "resources", "shell", "controls", "grid", "events", "settings"]
SOURCE = re.compile(r"\.(h|hpp|cpp|cc|inc|in)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path, layers):
    """The layer of `path` (relative, with /): the deepest folder of the graph that holds it,
    or the model layer of its folder for a model file of a view folder; None when unplaced."""
    parts = path.split("/")[:-1]
    while parts:
        candidate = "/".join(parts)
        if candidate in layers:
            split = MODEL_FILES.get(candidate)
            if split and split[0] in layers and not split[1].search(path):
                return split[0]
            return candidate
        parts.pop()
    return None


def is_our_include(name, root):
    return name.split("/")[0] in CHECKED_TOP and os.path.exists(os.path.join(root, name))


def check_file(root, rel, widgets, layers=LAYERS):
    problems = []
    folder = folder_of(rel, layers)
    if folder is None:
        return [f"{rel}: its folder has no place in the layer graph of tests/layering/check_includes.py"]
    rule = layers[folder]
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(2)
            where = f"{rel}:{number}: {line.strip()}"
            top = name.split("/")[0]
            if top == "QtWidgets" or (top not in ("QtCore", "QtGui") and "/" not in name and name in widgets):
                if rule != "view" and rule is not None and folder not in WIDGET_PLATFORM_FOLDERS:
                    problems.append(f"{where}: Qt Widgets outside the views ({folder} is no view folder)")
            if top == "unicode" and folder != "core/dates" and rel not in ICU_ELSEWHERE:
                problems.append(f"{where}: ICU outside core/dates")
            if (top in ("libical", "libical-glib") or name == "ical.h") and folder != "platform/eventstore":
                problems.append(f"{where}: libical outside platform/eventstore")
            if match.group(1) != '"' or not is_our_include(name, root):
                continue
            target = folder_of(name, layers)
            if target is None or target == folder or target == "platform/log" or rule is None:
                continue
            if folder in VIEW_MODEL_FOLDERS:
                service = STORE_SERVICES.get(target)
                if name in STORE_VALUE_HEADERS:
                    continue
                if service is not None and service != folder:
                    problems.append(f"{where}: a view model reaches {target} other than through {service}")
                    continue
                if layers.get(target) == "view":
                    problems.append(f"{where}: a view model includes the view folder {target}")
                    continue
            if rule == "view":
                extra = VIEW_EXTRA.get(folder, [])
                if (target not in VIEW_ALLOWED and target not in extra and name not in VIEW_VALUE_HEADERS
                        and not VIEW_MODEL_HEADER.match(name)):
                    problems.append(f"{where}: a view reaches {target} other than through a view model")
            elif target not in rule:
                problems.append(f"{where}: {folder} may not include {target}")
    return problems


def check_graph(layers):
    """Cycles in the folder graph, as messages."""
    problems = []
    state = {}

    def visit(node, trail):
        state[node] = "open"
        rule = layers.get(node)
        for nxt in rule if isinstance(rule, list) else []:
            if state.get(nxt) == "open":
                problems.append("the layer graph has a cycle: " + " -> ".join(trail + [node, nxt]))
            elif nxt not in state:
                visit(nxt, trail + [node])
        state[node] = "done"

    for node in layers:
        if node not in state:
            visit(node, [])
    return problems


def check_tree(root, widgets, layers=LAYERS):
    problems = check_graph(layers)
    for top in CHECKED_TOP:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if SOURCE.search(name):
                    rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                    problems += check_file(root, rel, widgets, layers)
    return problems


def check_architecture(text, layers=LAYERS):
    """The folders of the graph that ARCHITECTURE.md (`text`) does not name, as messages."""
    virtual = {layer for layer, _ in MODEL_FILES.values()}
    return [f"ARCHITECTURE.md does not name the folder `{folder}`" for folder in layers
            if folder not in virtual and f"`{folder}`" not in text]


def widget_headers(directory):
    return set(os.listdir(directory)) if directory and os.path.isdir(directory) else {"QWidget", "QApplication"}


def self_test(widgets):
    """Builds a small tree with one wrong include of each kind and checks each is reported."""
    cases = {
        "core/model/UsesWidgets.h": ("#include <QWidget>\n", "Qt Widgets outside the views"),
        "core/model/UsesQtWidgets.h": ("#include <QtWidgets/QLabel>\n", "Qt Widgets outside the views"),
        "core/calendar/UsesIcu.cpp": ("#include <unicode/ucal.h>\n", "ICU outside core/dates"),
        "core/calendar/UsesIcal.cpp": ("#include <libical/ical.h>\n", "libical outside platform/eventstore"),
        "platform/eventstore/UsesModel.h": ('#include "core/model/EventModel.h"\n', "may not include core/model"),
        "core/values/UsesIcons.h": ('#include "core/icons/StatusItemIcon.h"\n', "may not include core/icons"),
        "grid/UsesStore.h": ('#include "platform/eventstore/EventStore.h"\n', "other than through a view model"),
        "core/unplaced/New.h": ("#pragma once\n", "has no place in the layer graph"),
        "shell/next/NextEventViewModel.h": ("#include <QWidget>\n", "Qt Widgets outside the views"),
        "shell/next/NextItemChoice.h": ('#include "platform/settingsstore/SettingsStore.h"\n',
                                        "a view model reaches platform/settingsstore other than through core/settings"),
        "shell/status/StatusItemViewModel.h": ('#include "platform/eventstore/EventStore.h"\n',
                                               "a view model reaches platform/eventstore other than through core/calendar"),
        "events/model/EventViewModel.h": ('#include "controls/EventBarStyle.h"\n',
                                          "a view model includes the view folder controls"),
        "shell/keys/UsesStore.cpp": ('#include "platform/settingsstore/SettingsStore.h"\n',
                                     "other than through a view model"),
        "settings/about/MakesFetcher.cpp": ('#include "platform/update/HttpsFetcher.h"\n',
                                            "other than through a view model"),
    }
    fine = {
        "core/dates/UsesIcu.cpp": "#include <unicode/ucal.h>\n",
        "platform/eventstore/UsesIcal.cpp": "#include <libical/ical.h>\n#include \"core/values/Text.h\"\n",
        "grid/UsesViewModel.h": '#include "core/settings/SettingsViewModel.h"\n#include <QWidget>\n',
        "core/model/EventModel.h": '#include "core/values/Text.h"\n',
        "core/icons/StatusItemIcon.h": "#pragma once\n",
        "core/settings/SettingsViewModel.h": "#pragma once\n",
        "platform/eventstore/EventStore.h": "#pragma once\n",
        "core/values/Text.h": "#pragma once\n",
        "platform/settingsstore/SettingsStore.h": "#pragma once\n",
        "platform/settingsstore/SettingsWriteError.h": "#pragma once\n",
        "platform/update/HttpsFetcher.h": "#pragma once\n",
        "controls/EventBarStyle.h": "#pragma once\n",
        "shell/next/NextEventView.h": '#include <QWidget>\n#include "shell/next/NextEventViewModel.h"\n',
        "core/picker/Catches.cpp": '#include "platform/settingsstore/SettingsWriteError.h"\n',
        "core/settings/Stored.h": '#include "platform/settingsstore/SettingsStore.h"\n',
        "shell/app/Root.cpp": '#include <QWidget>\n#include "platform/update/HttpsFetcher.h"\n'
                              '#include "platform/eventstore/EventStore.h"\n',
    }
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for rel, text in list(fine.items()) + [(r, t) for r, (t, _) in cases.items()]:
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        problems = check_tree(root, widgets)
        for rel, (_, expected) in cases.items():
            if not any(p.startswith(rel + ":") and expected in p for p in problems):
                failures.append(f"not reported: {rel} ({expected})")
        for rel in fine:
            failures += [f"wrongly reported: {p}" for p in problems if p.startswith(rel + ":")]
    two = {"core/values": [], "core/model": []}
    if check_architecture("`core/values` and `core/model`", two) or not check_architecture("`core/values`", two):
        failures.append("not reported: a folder ARCHITECTURE.md does not name")
    cyclic = dict(LAYERS, **{"core/values": ["core/model"]})
    if not any("cycle" in p for p in check_graph(cyclic)):
        failures.append("not reported: a cycle in the layer graph")
    for failure in failures:
        print(failure)
    print("self-test " + ("failed" if failures else "passed"))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--widgets-headers", help="the QtWidgets include folder, to know its header names")
    parser.add_argument("--self-test", action="store_true", help="check that wrong includes are reported")
    args = parser.parse_args()
    widgets = widget_headers(args.widgets_headers)
    if args.self_test:
        return self_test(widgets)
    root = os.path.abspath(args.root)
    problems = check_tree(root, widgets)
    with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as f:
        problems += check_architecture(f.read())
    for problem in problems:
        print(problem)
    print(f"{len(problems)} problem(s)" if problems else "every include follows the layers")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
