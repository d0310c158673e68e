#!/usr/bin/env bash
# The manual page and --help name the same options.
set -euo pipefail
binary=$1 source=$2
help_options=$("$binary" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
manual_options=$(sed 's/\\-/-/g' "$source/man/voxamelo.6" | grep -o -- '--[a-z][a-z-]*' | sort -u)
if [ "$help_options" != "$manual_options" ]; then
  echo "--help and man/voxamelo.6 differ (< only in --help, > only in the manual):"
  diff <(echo "$help_options") <(echo "$manual_options") || true
  exit 1
fi
echo "both name: $(echo $help_options)"
