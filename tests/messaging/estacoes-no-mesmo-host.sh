#!/usr/bin/env bash
# Two instances of the program on one computer (the ordinary one and MULTI2,
# same address, same port) find each other and chat, in "Principal" and
# privately, as stations on two computers do. The computer is a network
# namespace of its own; without the right to create one the test is skipped.
set -uo pipefail
. "$(dirname "$0")/estacoes-conversa.sh"
estacao=$1
sufixo=$$
h=vekH$sufixo
limpa() { ip netns del "$h" 2>/dev/null; }
trap limpa EXIT
if ! command -v ip >/dev/null || ! ip netns add "$h" 2>/dev/null; then
  echo "sem permissão para criar hosts de rede: teste pulado"
  exit 77
fi
ip link add "va$sufixo" type veth peer name "vb$sufixo" || exit 1
ip link set "va$sufixo" netns "$h" && ip link set "vb$sufixo" netns "$h" || exit 1
ip -n "$h" addr add 10.79.0.1/24 brd 10.79.0.255 dev "va$sufixo"
for i in lo "va$sufixo" "vb$sufixo"; do ip -n "$h" link set "$i" up; done

conversa "$h" 10.79.0.1 "$h" 10.79.0.1 10.79.0.255 2
exit $?
