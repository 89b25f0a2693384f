#!/usr/bin/env bash
# Checks that every C++ file of the repository is laid out as .clang-format
# says, and names each file that is not. With --fix it lays them out instead.
# Tables that read better by hand stand between "// clang-format off" and
# "// clang-format on".
set -euo pipefail
cd "$(dirname "$0")/.."

CF="${CLANG_FORMAT:-clang-format}"
if ! command -v "$CF" >/dev/null 2>&1; then
  echo "kolla-format: $CF is missing; scripts/install-deps.sh installs it" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t filer < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t filer < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi

if [ "${1:-}" = --fix ]; then
  "$CF" --style=file -i "${filer[@]}"
  echo "kolla-format: laid out ${#filer[@]} files"
  exit 0
fi

fel=0
for f in "${filer[@]}"; do
  if ! "$CF" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "$f"
    fel=$((fel + 1))
  fi
done
if [ "$fel" -gt 0 ]; then
  echo "kolla-format: $fel of ${#filer[@]} files are not laid out as .clang-format says;" \
    "scripts/kolla-format.sh --fix lays them out" >&2
  exit 1
fi
echo "kolla-format: all ${#filer[@]} files are laid out as .clang-format says"
