# Sourced by the build scripts: a new build folder is set up for Ninja where it
# is installed (it keeps every core busy across targets, where Make waits for
# each library before it starts the sources that need it); a folder already
# configured keeps the generator it was made with.
#   gerador <build folder>   fills gerador_opcoes for the configure line
gerador() {
  gerador_opcoes=()
  if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    gerador_opcoes=(-G Ninja)
  fi
}
