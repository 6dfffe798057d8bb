# fish completion for rorezivi-cli: its commands, each command's options and their words,
# and .zo pictures (and folders) where a picture is expected.

set -l commands check info render dump build salvage thumbnail glyphs help
complete -c rorezivi-cli -f
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -s h -l help -d 'List the commands'
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -s V -l version -d 'Print the version'
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -a check -d 'Tell whether files are valid ZO pictures'
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -a info -d 'Describe picture files'
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -a render -d 'Paint a picture, or every picture into a folder'
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -a dump -d 'Print a picture as text'
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -a build -d 'Turn such text back into a picture'
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -a salvage -d 'Write the valid picture a damaged file holds'
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -a thumbnail -d 'A thumbnail for file managers'
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -a glyphs -d 'Draw both built-in fonts on one sheet'
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -a help -d 'Tell all about a command'
complete -c rorezivi-cli -n "not __fish_seen_subcommand_from $commands" -a version -d 'Print the version'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from help" -a "check info render dump build salvage thumbnail glyphs"

# Pictures (.zo in any case) and folders, where a picture is expected, beginning with the
# typed word as fish takes it, quotes and escapes removed. Candidates are lines, so a name
# holding a newline cannot be offered whole: it is not offered.
function __rorezivi_cli_pictures
    set -l token (commandline -ct | string unescape | string collect)
    for f in "$token"*
        string match -q -- "*"\n"*" $f; and continue
        if test -d $f
            echo $f/
        else if string match -qir '\.zo$' -- $f
            echo $f
        end
    end
end
set -l pictured check info render dump salvage thumbnail
complete -c rorezivi-cli -n "__fish_seen_subcommand_from $pictured" -a '(__rorezivi_cli_pictures)'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from build" -F

complete -c rorezivi-cli -n "__fish_seen_subcommand_from $commands; and not __fish_seen_subcommand_from help" -s h -l help -d 'Show the help'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from check" -s q -l quiet -d 'Print nothing; only the status tells'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from info render dump build salvage thumbnail glyphs" -s q -l quiet -d 'Tell no faults; only the status tells'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from check info" -l json -d 'One JSON object per file'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from render salvage" -l json -d 'With -d: one JSON object per input'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from check info render salvage" -s j -l jobs -x -d 'Work on N processes at once'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from check info render" -l shard -x -d 'Take share K/N of the files'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from render build salvage thumbnail glyphs" -s o -l output -r -F -d 'The output'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from render salvage" -s d -x -a '(__fish_complete_directories)' -d 'Into a folder'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from render" -l update -d 'Leave outputs not older than their picture'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from render salvage" -l keep-top -d 'With -d: each folder below its own name'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from render salvage" -l size -x -d 'Client area WxH in pixels'
# The view and export options of render, thumbnail and salvage --render.
set -l exporting render thumbnail salvage
complete -c rorezivi-cli -n "__fish_seen_subcommand_from $exporting" -l format -x -a 'png svg pdf' -d 'The output format'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from $exporting" -s W -l width -x -d "The image's width in pixels"
complete -c rorezivi-cli -n "__fish_seen_subcommand_from $exporting" -s H -l height -x -d "The image's height in pixels"
complete -c rorezivi-cli -n "__fish_seen_subcommand_from $exporting" -l background -x -a 'none transparent black white' -d 'Colour 0 transparent or in a colour'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from $exporting" -l aspect -x -d 'Pixel aspect X:Y'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from $exporting" -l propor -d 'Picture area of 4:3 proportions'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from $exporting" -l invers -d 'Inverse palette on white'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from $exporting" -l line-width -x -d 'Line width in pixels'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from $exporting" -l raster -d 'Characters in the raster font'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from $exporting" -l preset -d 'The presentation preset'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from render" -l trace -d 'Print the drawing calls'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from dump" -l no-offsets -d 'Leave out the offset comments'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from salvage" -l render -r -F -d 'Also paint the rescued picture'
complete -c rorezivi-cli -n "__fish_seen_subcommand_from thumbnail" -s s -l size -x -d 'The largest side in pixels'
