#!/usr/bin/env bash
# Two instances of the program on one computer (the ordinary one and MULTI2,
# same address, same port) find each other and chat, in "Principal" and
# privately, as stations on two computers do. The computer is a network
# namespace of its own; without the right to create one the test is skipped.
set -uo pipefail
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

saida=$(mktemp -d)
ip netns exec "$h" "$estacao" 10.79.0.1 10.79.0.255 Ana >"$saida/a" 2>"$saida/a.err" &
pa=$!
ip netns exec "$h" "$estacao" 10.79.0.1 10.79.0.255 Bia 2 >"$saida/b" 2>"$saida/b.err" &
pb=$!
wait "$pa"; ra=$?
wait "$pb"; rb=$?
echo "Ana: $(cat "$saida/a")"; echo "Bia: $(cat "$saida/b")"
status=0
grep -qx "PRONTO Bia" "$saida/a" || { echo "Ana não conversou com Bia (saída $ra)"; cat "$saida/a.err"; status=1; }
grep -qx "PRONTO Ana" "$saida/b" || { echo "Bia não conversou com Ana (saída $rb)"; cat "$saida/b.err"; status=1; }
rm -rf "$saida"
exit $status
