#!/usr/bin/env python3
"""Fails when an #include runs against the order of the libraries.

Every library is one top folder and may include only its own headers and those of the libraries below it.
Test code is not checked against the order (a test includes what it tests), but no library includes test
code. Inside a library a few folders have rules of their own, listed in SUB_RULES.

Usage: check_layers.py [SOURCE_ROOT]    (default: the folder two levels above this script)
Prints every offending file:line with the rule it breaks; exit status 1 when there is one.
"""
import os
import re
import sys

# Library -> the libraries it may include (itself always allowed). platform stands beside foundation: it uses
# foundation, and everything from settings up may reach it; foundation never includes platform.
BELOW = {
    "resources": [],
    "foundation": [],
    "platform": ["foundation"],
    "settings": ["foundation", "platform"],
    "score": ["settings", "foundation", "platform"],
    "recognition": ["score", "settings", "foundation", "platform"],
    "sound": ["score", "settings", "foundation", "platform"],
    "musicxml": ["score", "settings", "foundation", "platform"],
    "editor": ["recognition", "sound", "musicxml", "score", "settings", "foundation", "platform"],
    "dialogs": ["editor", "recognition", "sound", "musicxml", "score", "settings", "foundation", "platform"],
    "app": ["dialogs", "editor", "recognition", "sound", "musicxml", "score", "settings", "foundation",
            "platform"],
    # Programs beside the application: they may use any library but not the application itself.
    "tools": ["recognition", "sound", "musicxml", "score", "settings", "foundation", "platform"],
    # Benchmarks measure the application's parts as well (the main window's form).
    "bench": ["app", "dialogs", "editor", "recognition", "sound", "musicxml", "score", "settings", "foundation",
              "platform"],
    "fuzz": ["recognition", "sound", "musicxml", "score", "settings", "foundation", "platform"],
}
LIBRARIES = set(BELOW)
TEST_FOLDER = "tests"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
SKIP_FOLDERS = {".git", "build", "docs", "scripts", ".ci"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def engine_stage_rule(src, dst):
    """The engine's stage files sit in sub-folders of recognition/engine/; only the engine reaches them. Its
    public headers (the entry point and the result types) sit directly in recognition/engine/."""
    if not dst.startswith("recognition/engine/") or dst.count("/") < 3:
        return None
    if src.startswith("recognition/engine/"):
        return None
    return "only files in recognition/engine/ include the engine's stage headers (recognition/engine/<stage>/)"


def foundation_ui_rule(src, dst):
    """foundation/ui is foundation's widget part, a target of its own above the rest: draw (and everything
    else in foundation) must not include it; ui may use draw."""
    if not dst.startswith("foundation/ui/"):
        return None
    if not src.startswith("foundation/") or src.startswith("foundation/ui/"):
        return None
    return "foundation/ui may use the rest of foundation, never the other way round"


# Inside recognition the engine is at the bottom; the classifier, diagnostics, the builder, the page run, the corpus check
# and the classifier's training bench sit above it in this order. Folders not listed here are not ordered.
RECOGNITION_ORDER = ["engine", "classifier", "diag", "builder", "run", "corpus", "trainbench"]


def recognition_order_rule(src, dst):
    if not (src.startswith("recognition/") and dst.startswith("recognition/")):
        return None
    src_parts, dst_parts = src.split("/"), dst.split("/")
    if len(src_parts) < 3 or len(dst_parts) < 3:
        return None
    src_folder, dst_folder = src_parts[1], dst_parts[1]
    if src_folder not in RECOGNITION_ORDER or dst_folder not in RECOGNITION_ORDER:
        return None
    if RECOGNITION_ORDER.index(dst_folder) > RECOGNITION_ORDER.index(src_folder):
        return "inside recognition the order is %s: %s must not include %s" % (
            " -> ".join(RECOGNITION_ORDER), src_folder, dst_folder)
    return None


# The engine's folders in the order the pipeline runs them, lowest first; a folder may include only itself and
# the folders before it. The pipeline driver (EnginePipeline) and the entry point (RecognizePage) stand in
# recognition/engine/ itself, above every stage.
ENGINE_ORDER = [
    "core",      # what every stage uses: memory, checks, numbers, options, the shared tables, the templates
    "image",     # the page bitmap, its reduction, the vertical runs, profile smoothing (stages 01 and 02)
    "links",     # the clustering pool, the spatial grid and the object position registry on it
    "staff",     # staves, systems, ledger lines, bar lines and the page's result lists (stages 03 to 31)
    "segments",  # the page cut into pieces, link rectangles, staff-line removal, object shapes
    "heads",     # note heads (stages 32 to 39)
    "text",      # texts, lyrics and chord names (stages 42 to 52)
    "lines",     # hairpins, column bars, beam lines and curves
    "registry",  # found symbols, bar infos, the link graph and the ids naming the objects of the stages before
    "linking",   # found objects linked, weighed and pruned (stages 74 to 79 and 94 to 97)
    "symbols",   # whitening and the other symbols: clefs, signs, flags, template readings (stages 80 to 93)
    "aiengine",  # the passes that drive and cross the stages before: tuplets, beams, head recovery, interpretation
    "result",    # the result tree of the page and its bars (stages 98 and 99)
]
# Headers in recognition/engine/ itself that the stages include: the engine's face to the outside (the
# result types, progress, the model's file form). They stand below every stage and include no stage header.
ENGINE_INTERFACE = {"ResultTree.h", "Progress.h", "EngineModel.h", "TemplateFeatures.h", "BitmapShapes.h"}


def engine_layer(path):
    """Place of an engine file in ENGINE_ORDER (-1 for an interface header, len(ENGINE_ORDER) for the pipeline
    and the entry point), or None for a sub-folder the table does not list."""
    parts = path.split("/")
    if len(parts) == 3:
        return -1 if parts[2] in ENGINE_INTERFACE else len(ENGINE_ORDER)
    return ENGINE_ORDER.index(parts[2]) if parts[2] in ENGINE_ORDER else None


def engine_layer_name(path):
    parts = path.split("/")
    return "recognition/engine/" + (parts[2] if len(parts) == 3 else parts[2] + "/")


def engine_order_rule(src, dst):
    if not (src.startswith("recognition/engine/") and dst.startswith("recognition/engine/")):
        return None
    for path in (src, dst):
        if engine_layer(path) is None:
            return "recognition/engine/%s/ has no place in ENGINE_ORDER" % path.split("/")[2]
    if engine_layer(dst) > engine_layer(src):
        return "the engine's stages run %s, with the pipeline above them: %s must not include %s" % (
            " -> ".join(ENGINE_ORDER), engine_layer_name(src), engine_layer_name(dst))
    return None


def app_widgets_rule(src, dst):
    """The application's widgets stand below its window: the window builds them and hands them what they show
    and the operations they call, so no widget reaches up into the window."""
    if src.startswith("app/widgets/") and dst.startswith("app/window/"):
        return "app/widgets get what they need from the window that builds them and never include app/window"
    return None


SUB_RULES = [engine_stage_rule, foundation_ui_rule, recognition_order_rule, engine_order_rule, app_widgets_rule]

def top_folder(path):
    return path.split("/", 1)[0]


def resolve(root, src, quote, name):
    """Root-relative path of an included project file, or None for a system or Qt header. A quoted include is
    first looked up beside the including file, then from the source root."""
    candidates = []
    if quote == '"':
        candidates.append(os.path.normpath(os.path.join(os.path.dirname(src), name)))
    candidates.append(os.path.normpath(name))
    for candidate in candidates:
        if candidate.startswith(".."):
            continue
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    # A root-relative name into a project folder that does not exist (yet) still counts by its folder.
    if quote == '"' and top_folder(name) in LIBRARIES | {TEST_FOLDER} and "/" in name:
        return os.path.normpath(name).replace(os.sep, "/")
    return None


def check_include(src, dst):
    """Every rule the include from src to dst breaks."""
    broken = []
    src_lib, dst_lib = top_folder(src), top_folder(dst)
    if src_lib == TEST_FOLDER:
        return broken
    if dst_lib == TEST_FOLDER:
        broken.append("library code never includes test code (%s)" % dst_lib)
        return broken
    if src_lib in LIBRARIES and dst_lib in LIBRARIES and dst_lib != src_lib:
        if dst_lib not in BELOW[src_lib]:
            broken.append("%s may include only %s" % (src_lib, ", ".join([src_lib] + BELOW[src_lib])))
    for rule in SUB_RULES:
        message = rule(src, dst)
        if message:
            broken.append(message)
    return broken


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root).replace(os.sep, "/")
        if rel_folder == ".":
            subfolders[:] = sorted(d for d in subfolders if d not in SKIP_FOLDERS and not d.startswith("build"))
            continue
        subfolders.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield rel_folder + "/" + name


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    offences = 0
    checked = 0
    for src in source_files(root):
        if top_folder(src) not in LIBRARIES | {TEST_FOLDER}:
            continue
        with open(os.path.join(root, src), encoding="utf-8", errors="replace") as handle:
            for number, line in enumerate(handle, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                dst = resolve(root, src, match.group(1), match.group(2))
                if dst is None:
                    continue
                checked += 1
                broken = check_include(src, dst)
                for message in broken:
                    offences += 1
                    print("%s:%d: includes %s: %s" % (src, number, dst, message))
    if offences:
        print("%d include(s) break the layer order" % offences)
        return 1
    print("%d project includes follow the layer order" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
