#!/usr/bin/env bash
# Regenerates the recognition's model data from music we draw ourselves.
#
#   tools/modeldata/make_model_data.sh OUTPUT [--build BUILD] [--seed N] [--pages N] [--jobs N] [--engine-only]
#                                      [--install]
#
# OUTPUT must be named (it is never the working folder or the source tree). What is written:
#   OUTPUT/samples/pages/NAME.png, OUTPUT/samples/truth/NAME.json   labelled sample pages (cantivo-make-samples)
#   OUTPUT/pieces/{train,test}/CLASS/NAME.bmp                         the engine's bitmap pieces of those pages,
#                                                                      labelled by the truth (cantivo-label-pieces)
#   OUTPUT/modeldata/OCRBinary                                         the engine's model (cantivo-make-engine-model)
#   OUTPUT/modeldata/MLFiles/, OUTPUT/modeldata/cantivo-ml/data/csv/   the classifier's 97 networks, the
#                                                                      pre-classifier and its dataset
#                                                                      (cantivo-train-classifier)
#   OUTPUT/modeldata/BrushMarkTemplates.inc                            the builder's templates of joined brush
#                                                                      dynamics (cantivo-make-brush-marks)
# With --engine-only the run ends after the engine's model, and --install then replaces that model alone: a
# classifier trained anew on pieces cut by another engine model reads differently even the symbols that model
# does not touch, so a change of the engine's model alone keeps the classifier it was measured with.
# With --install the files of OUTPUT/modeldata replace those of resources/modeldata in the source tree (the
# brush templates that of recognition/builder), from
# where the build installs them.
# BUILD is the build folder (default: build/ of the source tree); the generator is built there first.
# The same seed writes the same bytes.
set -euo pipefail

usage() {
  sed -n '4,24p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build_dir="$source_dir/build"
seed=1
pages=300
jobs="$(nproc)"
install=0
engine_only=0
letter_font=/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf

[ $# -ge 1 ] || usage
case "$1" in -*) usage ;; esac
output="$1"
shift
while [ $# -gt 0 ]; do
  if [ "$1" = "--install" ]; then
    install=1
    shift
    continue
  fi
  if [ "$1" = "--engine-only" ]; then
    engine_only=1
    shift
    continue
  fi
  [ $# -ge 2 ] || usage
  case "$1" in
    --build) build_dir="$2" ;;
    --seed) seed="$2" ;;
    --pages) pages="$2" ;;
    --jobs) jobs="$2" ;;
    *) usage ;;
  esac
  shift 2
done

mkdir -p "$output"
output="$(cd "$output" && pwd)"
if [ "$output" = "$(pwd)" ] || [ "$output" = "$source_dir" ]; then
  echo "make_model_data.sh: OUTPUT must be a folder of its own, not the working folder or the source tree" >&2
  exit 2
fi

echo "== building the generator in $build_dir"
cmake --build "$build_dir" --parallel "$jobs" --target cantivo_make_samples cantivo_label_pieces cantivo_make_engine_model \
  cantivo_train_classifier cantivo_make_brush_marks

# A new run replaces the pages an earlier run wrote (their names only; nothing else in the folder is touched).
samples="$output/samples"
for folder in pages truth; do
  if [ -d "$samples/$folder" ]; then
    find "$samples/$folder" -maxdepth 1 -type f -regextype posix-extended \
      -regex '.*/s[0-9]{4}(-[a-z0-9.+-]+)?\.(png|json)' -delete
  fi
done

echo "== labelled sample pages into $samples"
QT_QPA_PLATFORM=offscreen "$build_dir/bin/cantivo-make-samples" "$samples" --seed "$seed" --pages "$pages" --jobs "$jobs"

modeldata="$output/modeldata"
mkdir -p "$modeldata"
echo "== the engine's model into $modeldata/OCRBinary"
QT_QPA_PLATFORM=offscreen "$build_dir/bin/cantivo-make-engine-model" "$samples" "$modeldata/OCRBinary" \
  --letters "$letter_font" --face-groups 3 | tee "$modeldata/OCRBinary.report.txt"


if [ "$engine_only" -eq 1 ]; then
  if [ "$install" -eq 1 ]; then
    target="$source_dir/resources/modeldata"
    echo "== installing the engine's model into $target"
    cp "$modeldata/OCRBinary" "$modeldata/OCRBinary.report.txt" "$target/"
  fi
  exit 0
fi

# The pieces are cut by the engine with the model just made, as recognition will cut them.
# The pieces are labelled afresh: what an earlier run wrote there goes (its folders and files only).
pieces="$output/pieces"
mkdir -p "$pieces"
rm -rf "$pieces/train" "$pieces/test"
find "$pieces" -maxdepth 1 -type f \( -name 'pieces-*.csv' -o -name 'log-*.txt' \) -delete
echo "== labelling the engine's pieces into $pieces ($jobs processes)"
pids=()
for ((k = 0; k < jobs; k++)); do
  QT_QPA_PLATFORM=offscreen "$build_dir/bin/cantivo-label-pieces" "$samples" "$pieces" --shard "$k/$jobs" \
    --model "$modeldata/OCRBinary" >"$pieces/log-$k.txt" 2>&1 &
  pids+=("$!")
done
failed=0
for ((k = 0; k < jobs; k++)); do
  if ! wait "${pids[$k]}"; then
    echo "make_model_data.sh: labelling shard $k failed:" >&2
    cat "$pieces/log-$k.txt" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
cat "$pieces"/log-*.txt | grep -E '^[0-9]+ pages' || true

echo "== the classifier's files into $modeldata"
# Letters of words and tuplet-bracket halves come by the ten thousand; at most 2500 pieces of a class train the
# networks, so that no class swamps the root network (and its training stays within minutes). The
# pre-classifier learns from 50 pieces of each routing label (200 of "other"): with 40, 5 % of the held-out
# tuplet numbers and release stars were routed wrong, with 50 2 %; more rows would take the set past 30 MB.
QT_QPA_PLATFORM=offscreen "$build_dir/bin/cantivo-train-classifier" "$pieces" "$modeldata" --seed "$seed" \
  --per-class 2500 --per-label 50 | tee "$modeldata/classifier.report.txt"

echo "== the builder's templates of joined brush dynamics into $modeldata/BrushMarkTemplates.inc"
QT_QPA_PLATFORM=offscreen "$build_dir/bin/cantivo-make-brush-marks" "$modeldata/BrushMarkTemplates.inc" --seed "$seed"

if [ "$install" -eq 1 ]; then
  # The brush templates are compiled into the builder, so they go beside its code.
  cp "$modeldata/BrushMarkTemplates.inc" "$source_dir/recognition/builder/BrushMarkTemplates.inc"
  target="$source_dir/resources/modeldata"
  echo "== installing into $target"
  mkdir -p "$target"
  rm -rf "$target/MLFiles" "$target/cantivo-ml"
  cp -r "$modeldata/MLFiles" "$modeldata/cantivo-ml" "$target/"
  cp "$modeldata/OCRBinary" "$modeldata/OCRBinary.report.txt" "$modeldata/classifier.report.txt" "$target/"
  du -sh "$target"
fi
