# Runs the speech engines and sound tools the voice tools use so that what
# they make depends on their input alone: not on the home folder, caches,
# preferences, locale or sound server of whoever runs them. Sourced by bash:
#
#   . tools/engine-env.sh
#   engine_env_init DIR          once: DIR (new, or empty) holds the engines' state
#   engine_run COMMAND ARGS...   runs COMMAND isolated
#   engine_wrap NAME...          makes the plain command NAME run isolated, in
#                                this shell and in the bash scripts it starts
#
# Each run gets a clean environment (env -i) and a home, XDG folders and
# temporary folder of its own, made new for it under DIR and removed after:
# no run sees what an earlier one left, so the order of runs, or running them
# at once, changes nothing. It reaches no sound device: espeak-ng opens one
# even when it writes a file, and on its first run in a home PulseAudio's
# client makes a random runtime folder with the C library's rand(), which
# reseeds the rand() espeak-ng's noise then draws from. Here the client finds
# its runtime folder made, no server, and is told not to start one; ALSA's
# only device is the null one.
#
# Passed through, as set: PATH, and what a download of a pinned model needs
# to reach its mirror and compute right (HF_HUB_*, HF_HOME, HF_ENDPOINT,
# PIP_*, proxies, certificate bundles, OPENBLAS_*). A cache that must last
# across runs is a path the caller names in the command's own options or in
# one of those variables.

engine_env_init() {
  local dir=$1
  mkdir -p "$dir"
  ENGINE_ENV_DIR="$(cd "$dir" && pwd)"
  printf 'autospawn = no\n' >"$ENGINE_ENV_DIR/pulse-client.conf"
  printf 'pcm.!default { type null }\n' >"$ENGINE_ENV_DIR/alsa.conf"
  export ENGINE_ENV_DIR
  export -f engine_run engine_passed
}

# The variables that reach a run, as NAME=VALUE words.
engine_passed() {
  local name
  while IFS= read -r name; do
    case "$name" in
      HF_HUB_* | HF_HOME | HF_ENDPOINT | PIP_* | OPENBLAS_* | \
        http_proxy | https_proxy | no_proxy | HTTP_PROXY | HTTPS_PROXY | NO_PROXY | \
        SSL_CERT_FILE | SSL_CERT_DIR | REQUESTS_CA_BUNDLE | CURL_CA_BUNDLE)
        printf '%s=%s\0' "$name" "${!name}" ;;
    esac
  done < <(compgen -e)
}

engine_run() {
  [ -n "${ENGINE_ENV_DIR:-}" ] || { echo "engine_run: engine_env_init was not called" >&2; return 1; }
  local state status=0 passed=()
  state="$(mktemp -d "$ENGINE_ENV_DIR/run.XXXXXX")" || return 1
  mkdir -p "$state/home" "$state/config" "$state/cache" "$state/data" "$state/state" "$state/tmp"
  mkdir -m 700 "$state/runtime"
  mapfile -d '' passed < <(engine_passed)
  env -i "${passed[@]}" PATH="$PATH" LC_ALL=C TZ=UTC \
    HOME="$state/home" TMPDIR="$state/tmp" XDG_RUNTIME_DIR="$state/runtime" \
    XDG_CONFIG_HOME="$state/config" XDG_CACHE_HOME="$state/cache" \
    XDG_DATA_HOME="$state/data" XDG_STATE_HOME="$state/state" \
    PULSE_SERVER="unix:$state/runtime/no-sound-server" \
    PULSE_CLIENTCONFIG="$ENGINE_ENV_DIR/pulse-client.conf" \
    ALSA_CONFIG_PATH="$ENGINE_ENV_DIR/alsa.conf" \
    "$@" || status=$?
  rm -rf "$state"
  return "$status"
}

engine_wrap() {
  local name
  for name in "$@"; do
    type -P "$name" >/dev/null || { echo "engine_wrap: no command $name" >&2; return 1; }
    eval "$name() { engine_run $(printf '%q' "$name") \"\$@\"; }"
    export -f "$name"
  done
}
