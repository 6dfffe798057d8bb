# bash completion for rorezivi-cli: its commands, each command's options and their words,
# and .zo pictures (and folders) where a picture is expected.

# The typed word as the shell will take it, quotes and backslashes removed and nothing
# expanded ('a b', "a b", a\ b, $'a\nb'; an open quote is taken as closed): in REPLY.
_rorezivi_cli_dequote() {
  local w=$1 out="" q="" c i
  for ((i = 0; i < ${#w}; i++)); do
    c=${w:i:1}
    case $q in
      "'") if [ "$c" = "'" ]; then q=""; else out+=$c; fi ;;
      '"')
        if [ "$c" = '"' ]; then
          q=""
        elif [ "$c" = '\' ] && [[ ${w:i+1:1} == [\"\\\$\`] ]]; then
          out+=${w:i+1:1}
          ((i++))
        else
          out+=$c
        fi ;;
      *)
        if [ "$c" = "'" ] || [ "$c" = '"' ]; then
          q=$c
        elif [ "$c" = '$' ] && [ "${w:i+1:1}" = "'" ]; then
          # $'...': its escapes read by the shell itself, which expands nothing there.
          local body="" piece
          for ((i += 2; i < ${#w}; i++)); do
            c=${w:i:1}
            [ "$c" = "'" ] && break
            if [ "$c" = '\' ] && ((i + 1 < ${#w})); then body+=${w:i:2}; ((i++)); continue; fi
            [ "$c" = '\' ] || body+=$c
          done
          eval "piece=\$'$body'"
          out+=$piece
        elif [ "$c" = '\' ]; then
          out+=${w:i+1:1}
          ((i++))
        else
          out+=$c
        fi ;;
    esac
  done
  REPLY=$out
}

# Whole names that begin with the typed word, into COMPREPLY, however they are spelt
# (blanks, quotes, newlines, $ and backquotes): folders, and with `pictures` the .zo files
# in any case, with `files` every file. A glob, not compgen, whose lines would split a name.
_rorezivi_cli_names() {
  _rorezivi_cli_dequote "${COMP_WORDS[COMP_CWORD]}"
  local word=$REPLY f
  [[ $word == "~" || $word == "~/"* ]] && word=$HOME${word:1}
  local restore
  restore=$(shopt -p nullglob failglob)
  shopt -s nullglob
  shopt -u failglob
  COMPREPLY=()
  for f in "$word"*; do
    if [ -d "$f" ] || [ "$1" = files ] || { [ "$1" = pictures ] && [[ $f == *.[zZ][oO] ]]; }; then
      COMPREPLY+=("$f")
    fi
  done
  eval "$restore"
  compopt -o filenames 2>/dev/null
}

_rorezivi_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="check info render dump build salvage thumbnail glyphs help"
  if [ "$COMP_CWORD" -eq 1 ]; then
    mapfile -t COMPREPLY < <(compgen -W "$commands version --help --version -V" -- "$cur")
    return
  fi
  local command=${COMP_WORDS[1]} options=""
  # The view and export options of render, thumbnail and salvage --render.
  local export="--format -W --width -H --height --background --aspect --propor --invers
                --line-width --raster --preset"
  case $command in
    check) options="-q --quiet --json -j --jobs --shard" ;;
    info) options="-q --quiet --json -j --jobs --shard" ;;
    render) options="-o --output -d -j --jobs --update --shard --json --keep-top -q --quiet --size --trace
                     $export" ;;
    dump) options="-q --quiet --no-offsets" ;;
    build) options="-q --quiet -o --output" ;;
    salvage) options="-q --quiet -o --output -d -j --jobs --json --keep-top --render --size $export" ;;
    thumbnail) options="-q --quiet -s --size -o --output $export" ;;
    glyphs) options="-q --quiet -o --output" ;;
    help)
      [ "$COMP_CWORD" -eq 2 ] && mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
      return ;;
    *) return ;;
  esac
  # The value of an option.
  case $prev in
    --format) mapfile -t COMPREPLY < <(compgen -W "png svg pdf" -- "$cur"); return ;;
    --background) mapfile -t COMPREPLY < <(compgen -W "none transparent black white" -- "$cur"); return ;;
    -d) _rorezivi_cli_names folders; return ;;
    -o | --output | --render) _rorezivi_cli_names files; return ;;
    -j | --jobs | --shard | --size | --aspect | -W | --width | -H | --height | --line-width | -s)
      return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options -h --help" -- "$cur")
    return
  fi
  if [ "$command" = build ]; then  # a text, named anyhow
    _rorezivi_cli_names files
    return
  fi
  # Pictures, and the folders that may hold them.
  _rorezivi_cli_names pictures
}
complete -F _rorezivi_cli rorezivi-cli
