# Debian packages the project needs; installs the missing ones (through sudo when not root).
FISCAL_PACKAGES=(
    g++ cmake ninja-build pkgconf clang-format
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
    libcpp-httplib-dev libsimdjson-dev libsqlite3-dev libpq-dev libboost-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    postgresql
)

ensure_packages() {
    local missing=() pkg sudo=()
    for pkg in "${FISCAL_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    echo "Instalando pacotes: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
