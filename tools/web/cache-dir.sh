#!/usr/bin/env bash
# Prints the folder where the web build keeps what it fetches and builds once: Bullet's sources and
# libraries, the header copies and the browser test's node package.
echo "${REBOUND_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rebound-web}"
