# Bash completion of zun-convert: its options (the names that --help lists),
# and nothing for the value of an option that takes one (a pattern, a
# duration, a count of threads, a year) or for an input (a date).
_zun_convert() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} i
    COMPREPLY=()
    case $prev in
    -f | --format | --pattern | --add | --threads | --ics) return 0 ;;
    esac
    # After "--" every word is an input.
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && return 0
    done
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-h --help --json -j --jdn -g --gregorian
            -t --today --local -u --utc --lenient --pattern -m --month -y --year --list
            -f --format --add --line-buffered --threads --ics --ics-months -V --version' \
            -- "$cur")
    fi
    return 0
}
complete -F _zun_convert zun-convert
