#!/usr/bin/env bash
# Two stations on two hosts of one LAN (two network namespaces joined by a
# virtual cable) find each other and chat, in "Principal" and privately.
# Needs the right to create network namespaces; without it the test is skipped.
set -uo pipefail
. "$(dirname "$0")/estacoes-conversa.sh"
estacao=$1
sufixo=$$
a=vekA$sufixo b=vekB$sufixo
limpa() { ip netns del "$a" 2>/dev/null; ip netns del "$b" 2>/dev/null; }
trap limpa EXIT
if ! command -v ip >/dev/null || ! ip netns add "$a" 2>/dev/null; then
  echo "sem permissão para criar hosts de rede: teste pulado"
  exit 77
fi
ip netns add "$b" || exit 1
ip link add "va$sufixo" type veth peer name "vb$sufixo" || exit 1
ip link set "va$sufixo" netns "$a" && ip link set "vb$sufixo" netns "$b" || exit 1
ip -n "$a" addr add 10.78.0.1/24 brd 10.78.0.255 dev "va$sufixo"
ip -n "$b" addr add 10.78.0.2/24 brd 10.78.0.255 dev "vb$sufixo"
for n in "$a" "$b"; do ip -n "$n" link set lo up; done
ip -n "$a" link set "va$sufixo" up && ip -n "$b" link set "vb$sufixo" up || exit 1

conversa "$a" 10.78.0.1 "$b" 10.78.0.2 10.78.0.255
exit $?
