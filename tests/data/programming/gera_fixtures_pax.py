#!/usr/bin/env python3
"""Writes the ".pax" fixtures of the reader's golden tests, one per layout
version of the file. The key order below is transcribed on its own from the
file's description (not from the program's writer), so that a reader that
drifts from the file order reads the sentinel values into the wrong fields.

Only the first elements of the long repeated sections are written (the reader
steps over the later headers without checking them and finds every other
section by its header); "[PROGS]" is written whole where its end matters.

Run from this folder: python3 gera_fixtures_pax.py
"""

VERSOES = {
    "pax-3.0.0.pax": "3.0.0",     # before every gate
    "pax-3.1.0.pax": "3.1.0",     # 68 old special programmings
    "pax-3.3.3.pax": "3.3.3",     # 80 old special programmings
    "pax-3.3.6.pax": "3.3.6",     # 85 old ones, SD card, broadcast and mailbox flags
    "pax-3.3.10.pax": "3.3.10",   # read as 339: special programmings 0-96, trunk answering machine
    "pax-3.4.0.pax": "3.4.0",     # door-phone display texts
    "pax-3.5.2.pax": "3.5.2",     # network, all 100 special programmings, their values
    "pax-3.9.0.pax": "3.9.0",     # eight-digit flag
    "pax-4.3.1.pax": "4.3.1-Beta",  # tags, IoT, integration, lock and door-sensor flags
}


def numero(versao):
    digitos = "".join(c for c in versao if c.isdigit())[:10]
    v = int(digitos) if digitos else 0
    return 339 if v == 3310 else v


def pax(versao):
    v = numero(versao)
    linhas = []
    sent = {}

    def secao(nome):
        linhas.append(nome)

    def chave(nome, valor=None):
        if valor is None:
            valor = sent.get(nome, "")
        linhas.append(f"{nome}={valor}")

    def chaves(prefixo, de, ate, padrao=""):
        for i in range(de, ate + 1):
            chave(f"{prefixo}{i}", sent.get(f"{prefixo}{i}", padrao))

    # [PABX]
    secao("[PABX]")
    chave("Versao_VEK", versao)
    sent.update({"fsDescricao": "Central do Condomínio", "fbTroncos": "8", "fiRamais": "-5",
                 "fwNumMaxRamais": "312", "fbNumMaxDigitos": "5", "fsVersaoSoftware": "V3.05",
                 "fiBuildSoftware": "1234", "fsComentario": "Comentário = com igual",
                 "fbVersao_software3": "7", "fsVersaoHardware3": "HW-3", "fbAcessorios7": "1",
                 "fdDatas1": "15/03/2024", "fdDatas3": "01/02/2023 13:45:10", "foCom8Digitos": "1"})
    for k in ["fsDescricao", "fbTroncos", "fiRamais", "fbNumMaxTroncos", "fwNumMaxRamais",
              "fbNumMaxGrupos", "fbNumMaxRamaisGrupos", "fbNumMaxTransbordos", "fwNumeracaoIni",
              "fbNumMaxRetencoes", "fbNumMaxDigitos", "fbNumMaxNumEsp", "fbVidaUtilE2prom",
              "fbUtilProgEspeciais", "fbUtilMemCompartilhada", "fsVersaoSoftware",
              "fiVersaoProgramacoes", "fiBuildSoftware", "fsComentario"]:
        chave(k)
    chaves("fbVersao_software", 0, 3, "0")
    chaves("fsVersaoHardware", 0, 3)
    chaves("fbAcessorios", 0, 7, "0")
    chaves("fdDatas", 0, 3, "30/12/1899")
    if v >= 390:
        chave("foCom8Digitos")

    # Owner and seller.
    for nome, valores in [("[PABX-Cliente]", {"fiCodigo": "42", "fbTipo": "1", "fsNome": "José da Silva",
                                               "fsFone3": "11 5555-000"}),
                          ("[PABX-Vendedor]", {"fiCodigo": "7", "fbTipo": "2", "fsObservacoes": "Vendedor €"})]:
        secao(nome)
        for k in ["fiCodigo", "fbTipo"]:
            chave(k, valores.get(k, "0"))
        for k in ["fsNome", "fsEndereco", "fsCidade", "fsCep", "fsCPF_CGC", "fsRg", "fsEmail", "fsObservacoes"]:
            chave(k, valores.get(k, ""))
        for i in range(4):
            chave(f"fsFone{i}", valores.get(f"fsFone{i}", ""))

    # [PROGS]
    secao("[PROGS]")
    sent.update({"fbPerfil": "2", "fwVersao": "3", "fbTipo": "35", "fbNumTroncos": "4", "fwNumRamais": "24",
                 "fwNumPlacaRal08": "3", "fwAtendedor": "5", "fwSenha": "1234", "fwSenhaTco": "65535",
                 "fwTempoLoop": "900", "fsAlertaSilencioso": "190", "fwChecksum": "4660",
                 "fbNRamaisIntalados0": "24", "fsNumeracao0": "2000", "fsNumeracao743": "2743",
                 "fbOperadoraBloqueada0": "33", "fsNumerosEspeciais0": "0800", "fsPrefixos249": "0900",
                 "fwQor0": "7", "fbOperChamadas4": "21", "fsEncANumero0": "011999", "fwEncARamal249": "3",
                 "fbCallTipo0": "1", "fbCallOperadora0": "21", "fsCallNumero249": "12345"})
    for k in ["fbPerfil", "fwVersao", "fbTipo", "fbNumTroncos", "fwNumRamais", "fbNumPlacaTcoNormal",
              "fbNumPlacaTcoIdent", "fbNumPlacaServicos", "fwNumPlacaRal08", "fwNumPlacaRal16",
              "fwNumPlacaInterfone", "fbNumPlacaInversao", "fbNumPlacaVoz", "fbNumPlacaExtEnlaces",
              "fbNumCentral", "fwAtendedor", "fwAtendedorNoturno", "fwProgramador", "fbBilhetagem",
              "fbMusica", "fwTempoLoop", "fbTipoTransbordo", "fwSenha", "fwSenhaTco",
              "fwTempoLigacaoRemota", "fwTempoInterface", "fbInicioFaixaTco", "fbFimFaixaTco",
              "fwInicioFaixaRal", "fwFimFaixaRal"]:
        chave(k, sent.get(k, "0"))
    chave("foProgramandoFaixa", "0")
    chave("foMostrandoFaixa", "1")
    chave("fwRamalSindico", "9")
    chave("fsAlertaSilencioso")
    chave("fbEnlacesExterno", "16")
    chave("fwFlashExterno", "300")
    chave("fsSigameExterno", "0119876")
    chave("fwChecksum")
    chave("fbNRamaisIntalados0")
    antigos = 85 if v == 336 else 80 if 333 <= v <= 335 else 68 if 310 <= v <= 332 else 0
    inteiro = antigos > 0
    if not inteiro:
        # Nothing after the arrays depends on the version: the rest may go.
        chaves("fsNumeracao", 0, 1)
    else:
        chaves("fsNumeracao", 0, 743)
        chaves("fbOperadoraBloqueada", 0, 249, "255")
        chaves("fsNumerosEspeciais", 0, 249)
        chaves("fsPrefixos", 0, 249)
        chaves("fwQor", 0, 99, "65535")
        chaves("fbOperChamadas", 0, 4, "0")
        chaves("fsEncANumero", 0, 249)
        chaves("fwEncARamal", 0, 249, "65280")
        chaves("fbCallTipo", 0, 249, "255")
        chaves("fbCallOperadora", 0, 249, "255")
        chaves("fsCallNumero", 0, 249)
        for i in range(antigos):
            chave(f"foProgsEspeciais{i}", "1" if i in (0, antigos - 1) else "0")

    # Trunks.
    for t in range(16):
        secao(f"[TRONCO{t}]")
        chave("fsDescricao", f"Linha {t + 1}")
        chave("fsNumeroLinha", "3333-4444" if t == 15 else "")
        for k in ["fbBloqueado", "fbSainte", "fbEntrante", "fbRotaExecutiva", "fbMultifrequencial",
                  "fbBloqueioCobrar", "fbIdentificadorChamada", "fbAtendimentoAutomatico", "fbSensorInversao",
                  "foIdentificadorFSK", "foEmergia", "foLocal", "foVC1", "foVC23", "foDDD", "foDDI"]:
            chave(k, "1" if k in ("fbSainte", "foDDI") else "0")
        chave("fbTipoToque", "3")
        for i in range(8):
            chave(f"fwFila{i}", {0: "2", 7: "5" if t == 15 else "61440"}.get(i, "61440"))
        if v >= 337:
            chave("foSecretariaElet", "1")

    # Extensions: the first two.
    for x in range(2):
        secao(f"[RAMAL{x}]")
        chave("fsDescricao", "Portaria" if x == 0 else "Sala 1")
        for k, valor in [("fbTipoCatRamal", "1"), ("fwChefeSecretaria", "65535"), ("fwHotLine", "61695"),
                         ("fwDestinoHotLine", "65535"), ("fbTipoHotLine", "0"), ("fwTempoFlash", "330"),
                         ("fbCodUsuario", "255")]:
            chave(k, valor)
        chave("fsNomeUsuario", "Zé" if x == 0 else "")
        chave("fbCamera", "255")
        chaves("fbTroncos", 0, 15, "1" if x == 0 else "0")
        chaves("fbGrupos", 0, 7, "0")
        for i in range(16):
            chave(f"fbSubRotas{i}", str(i + 1))
        for k in ["fbBloqueado", "fbInterna", "fbRecebeExterna", "fbEmergencia", "fbLocal", "fbDdd", "fbDdi",
                  "fbPorteiro", "fbPorteiroII", "fbBloqueadoN", "fbInternaN", "fbRecebeExternaN", "fbEmergenciaN",
                  "fbLocalN", "fbDddN", "fbDdiN", "fbPorteiroN", "fbPorteiroIIN", "fbCobrar", "fbCelular",
                  "fbRotaExecutiva", "fbBloqueioPrefixoPadrao", "fbBloqueioPrefixoProg", "fbFax", "fbModem",
                  "fbProtecaoDados", "fbNoturno", "fbNaoPerturbe", "fbCadeado", "fbQor", "fbInternet", "fbBina",
                  "fbBinaZumo", "foAlarme"]:
            chave(k, "1" if k in ("fbDdi", "fbPorteiroIIN", "foAlarme") else "0")
        chave("fbTipoToque", "4")
        chave("fwSenha", "9587")
        chave("fsDesvioExterno", "0800" if x == 0 else "")
        chave("fbTipo", "2")      # alarm clock
        chave("fbHora", "7")
        chave("fbMin", "5")
        chave("fbTipo", "240")    # forwarding
        chave("fwRamal", "65535")
        chave("fwSenhaFech1", "0")
        chave("fwSenhaFech2", "4321")
        for k in ["foCaptura", "foVideo", "foDifusao", "foVoiceMail", "foIntercalacao"]:
            chave(k, "1" if k in ("foCaptura", "foIntercalacao") else "0")
        if v >= 336:
            chave("foRecebeDifusao", "0")
            chave("foCaixaPostal", "1")
        if v >= 408:
            chave("fbBloqueioFechaduras", "1")
            chave("fbSensorNF", "0")
            chave("fbSensorNA", "1")

    for g in range(2):
        secao(f"[GRUPO{g}]")
        chave("fsDescricao", "Vendas" if g == 0 else "")
        chave("fbTipo", "2" if g == 0 else "1")
        chave("fbTamanho", "2")
        chave("fbContador", "0")
        for i in range(12):
            chave(f"fwRamal{i}", str(i) if i < 2 else "65535")

    for a in range(2):
        secao(f"[ACIONAMENTO{a}]")
        for k, valor in zip(["fbTipo", "fbHora", "fbMinuto", "fbTempo"],
                            ["2", "8", "30", "5"] if a == 0 else ["255", "255", "255", "255"]):
            chave(k, valor)

    secao("[ROTAS_INTELIGENTES]")
    chave("foAtiva", "1")
    for k in ["fbOpPadrao", "fbOpDDD", "fbOpDDDReduzido", "fbOpVC23", "fbOpDDI"]:
        chave(k, "21")
    chave("fbCdDDD", "11")

    secao("[ALARME]")
    chave("foAtiva", "1")
    chave("fwSenha", "1111")
    for k in ["foSilencioso", "foGeral", "foExterno", "foAtendedor", "foAltaVoz"]:
        chave(k, "1")
    chave("fsNumero", "0800123")
    chave("fwTempoRetardo", "0")
    chave("fwTempoDisparo", "3")
    chave("fbSensibilidade", "4")
    chave("foSensorNivelAlto", "1")

    secao("[INTERFONE]")
    chave("fbVolumeToque", "2")
    chave("fbAcionamento", "3")
    for h in range(3):
        for k in ["fbTipo", "fbInicialHora", "fbInicialMin", "fbFinalHora", "fbFinalMin"]:
            chave(k, "59" if (h, k) == (2, "fbFinalMin") else "1" if k == "fbTipo" else "0")

    for u in range(2):
        secao(f"[USUARIO{u}]")
        chave("fwSenha", "1234" if u == 0 else "65535")
        chave("fbCodigo", str(u))
        chave("fsNome", "Síndico" if u == 0 else "")

    for d in range(2):
        secao(f"[PORTEIRO{d}]")
        for k, valor in [("fbBloco", str(d + 1)), ("fwRamal", "0" if d == 0 else "65535"), ("fbFech1", "1"),
                         ("fbFech2", "0"), ("fbBotoeira", "3"), ("fwTempoFech1", "2500"), ("fwTempoFech2", "2500")]:
            chave(k, valor)
        if v >= 340:
            chave("fsDisplayLinha1", "Bem-vindo" if d == 0 else "")
            chave("fsDisplayLinha2", "")
            for i in range(20):
                chave(f"fsDisplayNumeros{i}", "")
                chave(f"fsDisplayNomes{i}", "Zelador" if (d, i) == (0, 19) else "")

    secao("[BILHETAGEM]")
    for k in ["foEfetuadas", "foRecebidas", "foInternas", "foEspeciais"]:
        chave(k, "1" if k in ("foEfetuadas", "foEspeciais") else "0")

    secao("[VIDEO]")
    for k, valor in [("fbNumPlacas", "1"), ("fbNumSaidas", "1"), ("fbNumCameras", "4"),
                     ("fbTempoChaveamento", "4"), ("fbTempoAmostragem", "6"), ("fbTempoMinimo", "0")]:
        chave(k, valor)
    for i in range(40):
        chave(f"fsDescricaoCamera{i}", "Entrada" if i == 0 else "")
    for i in range(40):
        chave(f"foCameraAtiva{i}", "1" if i == 39 else "0")

    secao("[TRANSBORDO]")
    chave("fwTempo", "1500")
    chave("fbToques", "3")
    chave("foGeral", "1")
    chaves("fwRamal", 0, 7, "65535")
    for i in range(8):
        chave(f"fwFila{i}", "61440")
    for i in range(16):
        chave(f"fbTroncos{i}", "1" if i == 15 else "0")

    secao("[NOTURNO]")
    chave("foNoturno", "1")
    chave("fbTipoNoturno", "0")
    chave("fbHoraInicial", "18")
    chave("fbMinInicial", "0")
    chave("fbHoraFinal", "8")
    chave("fbMinFinal", "30")

    if v >= 336:
        secao("[SDCARD]")
        chave("fbSecretariaEletronica", "1")
        chave("fbNumToquesSecretaria", "5")
        chave("fbCaixaPostal", "0")
        chave("fbNumToquesCaixaPostal", "6")
        chave("foUnificarSecretariaCaixa", "1")
        if v >= 337:
            chave("foAltaVozSecretaria", "1")

    if v >= 352:
        secao("[REDE]")
        chave("fbRedeAtiva", "1")
        chave("fbRedeDHCP", "0")
        for nome, valores in [("fbIPRede", ["192", "168", "0", "10"]), ("fbGateWay", ["192", "168", "0", "1"]),
                              ("fbNetMask", ["255", "255", "255", "0"]), ("fbLogServer", ["0", "0", "0", "0"])]:
            for i, valor in enumerate(valores):
                chave(f"{nome}{i}", valor)
        chave("fwPortaUDP", "5377")
        chave("fwPortaTCP", "88")
        chave("fwPortaHTTP", "8080")

    if v >= 337:
        secao("[PROG_ESPECIAIS]")
        for i in range(100 if v >= 352 else 97):
            chave(f"foProgsEspeciais{i}", "1" if i in (30, 96, 99) else "0")
    if v >= 352:
        secao("[PROG_VALORES]")
        for i in range(30):
            chave(f"fwProgsEspeciais98{i}", {0: "5", 29: "200"}.get(i, "0"))

    if v >= 408:
        secao("[TAGS_RFID]")
        for i in range(2):
            for sufixo, valor in [("Nome", f"Apto {101 + i}"), ("Apto", str(101 + i)),
                                  ("Tag", "123456789" if i == 0 else "0"), ("Ativa", "1" if i == 0 else "0"),
                                  ("Senha", "4321" if i == 0 else "0"), ("Permissao", "3" if i == 0 else "0")]:
                chave(f"TagRFID{i}{sufixo}", valor)
        secao("[CHAVES_IOT]")
        chave("ChaveIoTAPI", "ABCDEFGHIJKLMNOPQ")
        chave("ContaIoTPaga", "1")
        secao("[SEVENTH_SITUATOR]")
        chave("TokenSituator", "tok")
        chave("ContaSituator", "")
        chave("ZonaSituator", "Z1")
        for i, valor in enumerate(["10", "0", "0", "9"]):
            chave(f"fbIPSituator{i}", valor)
        chave("fwPortaSituator", "8000")

    return "".join(l + "\r\n" for l in linhas).encode("cp1252")


if __name__ == "__main__":
    for arquivo, versao in VERSOES.items():
        with open(arquivo, "wb") as f:
            f.write(pax(versao))
