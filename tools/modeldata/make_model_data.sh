#!/usr/bin/env bash
# Regenerates the recognition's model data from music we draw ourselves.
#
#   tools/modeldata/make_model_data.sh OUTPUT [--build BUILD] [--seed N] [--pages N] [--jobs N]
#
# OUTPUT must be named (it is never the working folder or the source tree). What is written:
#   OUTPUT/samples/pages/NAME.png, OUTPUT/samples/truth/NAME.json   labelled sample pages (cantivo-make-samples)
# BUILD is the build folder (default: build/ of the source tree); the generator is built there first.
# The same seed writes the same bytes.
set -euo pipefail

usage() {
  sed -n '4,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build_dir="$source_dir/build"
seed=1
pages=60
jobs="$(nproc)"

[ $# -ge 1 ] || usage
case "$1" in -*) usage ;; esac
output="$1"
shift
while [ $# -gt 0 ]; do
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
cmake --build "$build_dir" --parallel "$jobs" --target cantivo_make_samples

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
