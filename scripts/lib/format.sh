# Formatting check for the tests: every tracked C++ file as the repository's .clang-format
# writes it. Source it, then check_format.
check_format() {
    local files=()
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
    [ ${#files[@]} -gt 0 ] || return 0
    clang-format --dry-run --Werror "${files[@]}" || {
        echo "Arquivos fora do formato do .clang-format (acima): rode clang-format -i neles." >&2
        return 1
    }
}
