# The counted checks of the shell-driven end-to-end runs (tests/e2e, tests/x11). Sourced.
passed=0
failed=0

# check <description> <command...>: one check, counted.
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok    $what"
  else
    failed=$((failed + 1))
    echo "FAIL  $what"
  fi
}
