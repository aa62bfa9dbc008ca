# Debian packages the project needs; installs the missing ones (through sudo when not root).
FISCAL_PACKAGES=(
    g++ cmake ninja-build pkgconf clang-format
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
    libcpp-httplib-dev libsimdjson-dev libsqlite3-dev libpq-dev libboost-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    postgresql
    libqt6sql6-ibase firebird3.0-server firebird3.0-utils
)

# firebird3.0-server asks for the SYSDBA password at install: answered up front with the
# password of a fresh install, which the throw-away test server's security database copies.
preseed_firebird() {
    "$@" debconf-set-selections <<'SEL'
firebird3.0-server shared/firebird/sysdba_password/first_install password masterkey
firebird3.0-server shared/firebird/sysdba_password/new_password password masterkey
SEL
}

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
    if [[ " ${missing[*]} " == *" firebird3.0-server "* ]]; then
        preseed_firebird "${sudo[@]}"
    fi
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
