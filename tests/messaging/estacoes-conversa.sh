# Sourced by the station tests: conversa NS_A IP_A NS_B IP_B BROADCAST [INSTANCIA_B]
# starts station "Ana" in NS_A and "Bia" in NS_B and checks that each heard the other.
conversa() {
  local na=$1 ipa=$2 nb=$3 ipb=$4 bc=$5 inst=${6:-} saida pa pb ra rb status=0
  saida=$(mktemp -d)
  ip netns exec "$na" "$estacao" "$ipa" "$bc" Ana >"$saida/a" 2>"$saida/a.err" &
  pa=$!
  ip netns exec "$nb" "$estacao" "$ipb" "$bc" Bia $inst >"$saida/b" 2>"$saida/b.err" &
  pb=$!
  wait "$pa"; ra=$?
  wait "$pb"; rb=$?
  echo "Ana: $(cat "$saida/a")"; echo "Bia: $(cat "$saida/b")"
  grep -qx "PRONTO Bia" "$saida/a" || { echo "Ana não conversou com Bia (saída $ra)"; cat "$saida/a.err"; status=1; }
  grep -qx "PRONTO Ana" "$saida/b" || { echo "Bia não conversou com Ana (saída $rb)"; cat "$saida/b.err"; status=1; }
  rm -rf "$saida"
  return $status
}
