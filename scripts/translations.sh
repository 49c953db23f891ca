#!/usr/bin/env bash
# The translations' catalogs, kept in translations/ and compiled into the program at build time.
#   scripts/translations.sh update   brings every .ts file up to date with the sources
#   scripts/translations.sh check    fails when a .ts file is out of date with the sources, a
#                                    word has no English translation, or the desktop entry or
#                                    the metainfo lacks a language (a test of the suite)
# The sources' words are Turkish; plinthor_<catalog>_en.ts holds their English, and
# plinthor_<catalog>_tr.ts only the plural forms (Turkish has one).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
lupdate=/usr/lib/qt6/bin/lupdate
[[ -x $lupdate ]] || lupdate="$(command -v lupdate)"

# A catalog's sources: the folders of the layers it translates, without their tests.
sources() {
  case "$1" in
  console) find src/forms src/widgets src/platform ;;
  mat) find src/core src/mat src/list src/store src/hall src/hallview src/i18n app ;;
  web) find src/web ;;
  esac | grep -E '\.(cpp|h)$' | sort
}
catalogs=(console mat web)

# lupdate into $2 (a folder) for every catalog and language.
generate() {
  local out="$1"
  for c in "${catalogs[@]}"; do
    mapfile -t files < <(sources "$c")
    for lang in en tr; do
      local ts="$out/plinthor_${c}_${lang}.ts"
      local extra=()
      [[ $lang == tr ]] && extra=(-pluralonly)
      "$lupdate" -silent -locations none -no-obsolete -no-ui-lines -source-language tr_TR \
        -target-language "$lang" "${extra[@]}" "${files[@]}" -ts "$ts"
    done
  done
}

case "${1:-}" in
update)
  generate translations
  ;;
check)
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  cp translations/*.ts "$tmp"/
  generate "$tmp"
  status=0
  for f in translations/*.ts; do
    if ! cmp -s "$f" "$tmp/$(basename "$f")"; then
      echo "translations: $f is out of date with the sources (scripts/translations.sh update):"
      diff -u "$f" "$tmp/$(basename "$f")" | head -40
      status=1
    fi
  done
  # Every message in every catalog has its translation (the Turkish ones hold only plurals).
  for f in translations/*.ts; do
    if grep -n 'type="unfinished"\|type="vanished"\|type="obsolete"\|<translation></translation>\|<numerusform></numerusform>' "$f"; then
      echo "translations: $f has words without a translation (above)"
      status=1
    fi
  done
  # The desktop entry and the AppStream metainfo say each of their words in both languages.
  desktop=packaging/org.plinthor.Plinthor.desktop
  for key in GenericName Comment Keywords; do
    if ! grep -q "^$key=" "$desktop" || ! grep -q "^$key\[tr\]=" "$desktop"; then
      echo "translations: $desktop needs $key= and $key[tr]="
      status=1
    fi
  done
  metainfo=packaging/org.plinthor.Plinthor.metainfo.xml
  for tag in summary p li caption keyword; do
    plain=$(grep -c "<$tag>" "$metainfo" || true)
    turkish=$(grep -c "<$tag xml:lang=\"tr\">" "$metainfo" || true)
    if [[ $plain != "$turkish" ]]; then
      echo "translations: $metainfo has $plain <$tag> in English and $turkish in Turkish"
      status=1
    fi
  done
  exit $status
  ;;
*)
  echo "usage: $0 update|check" >&2
  exit 2
  ;;
esac
