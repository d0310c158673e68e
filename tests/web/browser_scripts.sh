#!/usr/bin/env bash
# The web version in a browser: builds it (scripts/web) and runs pinned key
# scripts in headless chromium against the desktop's headless runs, then
# drives the page with the browser's own key, mouse and touch events, offline too,
# and checks what it keeps in the browser's storage.
# usage: browser_scripts.sh VOXAMELO SOURCE_DIR BUILD_DIR
set -euo pipefail
voxamelo="$1" source="$2" build="$3"
for tool in emcc chromium python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/deps --test installs it)"; exit 77; }
done
"$source/scripts/web" "$build/web" >"$build/web-build.log" 2>&1 || { tail -40 "$build/web-build.log"; exit 1; }
python3 "$source/tests/web/browser_scripts.py" "$voxamelo" "$build/tests/scale_shot" "$build/web/site" \
  "$source/tests/scripts" "$build/web-runs"
python3 "$source/tests/web/browser_input.py" "$build/web/site" "$build/web-input"
python3 "$source/tests/web/browser_progress.py" "$voxamelo" "$build/tests/scale_shot" "$build/web/site" "$build/web-progress"
python3 "$source/tests/web/browser_storage.py" "$build/web/site" "$build/web-storage"
python3 "$source/tests/web/browser_page.py" "$build/web/site" "$build/web-page" "$build/tests/menu_boxes"
python3 "$source/tests/web/browser_touch.py" "$build/web/site" "$build/web-touch"
