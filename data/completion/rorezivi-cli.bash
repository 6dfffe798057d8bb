# bash completion for rorezivi-cli: its commands, each command's options and their words,
# and .zo pictures (and folders) where a picture is expected.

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
    render) options="-o --output -d -j --jobs --update --shard --json -q --quiet --size --trace
                     $export" ;;
    dump) options="-q --quiet --no-offsets" ;;
    build) options="-q --quiet -o --output" ;;
    salvage) options="-q --quiet -o --output -d -j --jobs --json --render --size $export" ;;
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
    -d) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
    -o | --output | --render)
      compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
    -j | --jobs | --shard | --size | --aspect | -W | --width | -H | --height | --line-width | -s)
      return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options -h --help" -- "$cur")
    return
  fi
  compopt -o filenames 2>/dev/null
  if [ "$command" = build ]; then  # a text, named anyhow
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    return
  fi
  # Pictures, and the folders that may hold them.
  mapfile -t COMPREPLY < <(compgen -f -X '!*.[zZ][oO]' -- "$cur"; compgen -d -- "$cur")
}
complete -F _rorezivi_cli rorezivi-cli
