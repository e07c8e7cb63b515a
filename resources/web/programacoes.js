// The PBX programming screen: one form (frmProgramacoes) whose fields are
// those of the chosen tab (GUIA); the program's replies fill them by name.
// Field kinds: t text, r read-only text, s select (items), c check box,
// h hidden (value), o radio group (items), g grid (rows, columns).
var ABAS = [
  { guia: "GERAIS", titulo: "Gerais", grupos: [
    ["Central", [["r", "eTroncos", "Troncos"], ["r", "eRamais", "Ramais"],
      ["s", "cmbTipoPabx", "Modelo", ["Outro", "Modelo 1", "Modelo 2", "Modelo 3", "Modelo 4", "Modelo 5", "Modelo 6"], true],
      ["s", "cmbPerfil", "Perfil", ["Condomínio", "Hotel", "Comercial", "Residencial"], true],
      ["w", "eSenha", "Senha programação", 4], ["t", "eProgramador", "Ramal programador", 8],
      ["s", "cmbMusica", "Música de espera", ["Padrão(BIP)", "Externa", "Música 2", "Música 3", "Música 4", "Música 5",
        "Música 6", "Música 7", "Música 8", "Música 9", "Todas sequencial"]],
      ["t", "leRamalSindico", "Ramal síndico", 8], ["t", "leEnlaces", "Enlaces externos", 2]]],
    ["Atendimento", [["s", "cmbTipoAtendedor", "Atendedor", ["Geral", "Diurno", "Noturno"]],
      ["t", "eAtendedor", "Ramal atendedor", 8], ["w", "eSenhaExterna", "Senha externa", 4],
      ["t", "eTempoExterna", "Tempo ligação remota (s)", 3], ["t", "eSigameExterno", "Siga-me externo", 26],
      ["t", "leAlerta", "Alerta silencioso", 25]]],
    ["Tempos", [["t", "eTempoLoop", "Tempo de loop (ms)", 4], ["t", "leFlashExterno", "Flash externo (ms)", 4],
      ["t", "eTempoInterface", "Tempo de interface (ms)", 4], ["t", "meNotInicial", "Noturno automático de", 5],
      ["t", "meNotFinal", "até", 5]]],
    ["Bilhetagem", [["c", "ckbEfetuadas", "Efetuadas"], ["c", "ckbRecebidas", "Recebidas"],
      ["c", "ckbInternas", "Internas"], ["c", "ckbEspeciais", "Especiais"]]]] },
  { guia: "TRONCOS", titulo: "Troncos", nav: ["eTroncoAtual", 1, "NUM_TRONCOS", 0], grupos: [
    ["Tronco", [["t", "eTroncoAtual", "Tronco", 2], ["h", "NUM_TRONCOS", "1"], ["c", "ckbProgTodosTroncos", "Programar todos"],
      ["t", "eDescricaoLinha", "Descrição", 64], ["t", "eNumeroLinha", "Número da linha", 20],
      ["s", "cmbCategoriaTronco", "Categoria", ["Inexistente", "Rota Bidirecional", "Somente Entrante", "Somente Sainte", "Rota Executiva"]]]],
    ["Opções", [["c", "ckbMultifrequencial", "Multifrequencial"], ["c", "ckbBloqueioCobrar", "Bloqueio a cobrar"],
      ["c", "ckbAtendimentoAutomatico", "Atendimento automático"], ["c", "ckbBina", "Identificador DTMF"],
      ["c", "ckbInversora", "Sensor de inversão"]]]] },
  { guia: "RAMAIS", titulo: "Ramais", nav: ["RAMAL_ATUAL", 0, "NUM_RAMAIS", -1], grupos: [
    ["Ramal", [["h", "RAMAL_ATUAL", "0"], ["h", "NUM_RAMAIS", "1"], ["r", "eRamalAtual", "Ramal fixo"],
      ["r", "leNavRamal", "Número"], ["c", "ckbProgTodosRamais", "Programar todos"],
      ["t", "eDescricaoRamal", "Descrição", 32], ["t", "eRamalFlexivel", "Ramal flexível", 8],
      ["t", "leNomeUsuario", "Usuário", 20], ["t", "eTempoFlash", "Tempo de flash (ms)", 4]]],
    ["Categoria", [["s", "cmbTipoCatRamal", "Período", ["Geral", "Diurna", "Noturna"]],
      ["s", "cmbCategoriaRamal", "Categoria", ["Internas (Bloqueio)", "Somente Internas", "Recebe Externas", "Lig Emergência",
        "Ligações Locais", "Ligações DDD", "Qualquer Ligação", "Porteiro Zet5", "Porteiro Zet7", "Nenhuma"]],
      ["t", "eSubRotas", "Sub-rotas", 48], ["c", "ckbRamalBloqueioPrefixosProg", "Bloqueia prefixos programados"],
      ["c", "ckbRamalBloqueioPrefixos", "Bloqueia prefixos padrão"], ["c", "ckbRamalBloqueioCobrar", "Bloqueia a cobrar"],
      ["c", "ckbRamalBloqueioCelular", "Bloqueia celular"], ["c", "ckbRamalRotaExecutiva", "Rota executiva"]]],
    ["Hot-line e parceiros", [["s", "cmbHotLine", "Hot-line", ["Nenhum", "p/ Atendedor", "p/ Ramal", "p/ Grupo", "p/ Tronco",
        "p/ Tronco Esp.", "p/ Tronco Temp.", "p/ Ramal Temp."]], ["t", "eDestinoHotLine", "Destino", 8],
      ["t", "eRamalChefeSecretaria", "Chefe/secretária", 8], ["t", "leCodUsuario", "Código usuário", 3],
      ["c", "ckbMultiUsuario", "Multiusuário"], ["t", "leCameraRamal", "Câmera", 2]]],
    ["Permissões e tipo", [["c", "ckbCaptura", "Captura"], ["c", "ckbVideo", "Vídeo"], ["c", "ckbDifusao", "Difusão"],
      ["c", "ckbVoiceMail", "Voice Mail"], ["c", "ckbIntercalacao", "Intercalação"],
      ["o", "rbtnTipoRamal", "Tipo", ["Normal", "Fax", "Modem", "Identificador padrão", "Internet", "Identificador especial"]],
      ["c", "ckbAlarme", "Alarme"]]]] },
  { guia: "GRUPOS", titulo: "Grupos", nav: ["eGrupoAtual", 61, "NUM_GRUPOS", 60], grupos: [
    ["Grupo", [["t", "eGrupoAtual", "Grupo", 2], ["h", "NUM_GRUPOS", "8"], ["h", "NUM_LINHAS", "12"], ["h", "NUM_RAMAIS", "0"],
      ["t", "eDescricaoGrupo", "Descrição", 64],
      ["s", "cmbTipoGrupo", "Tipo", ["Inexistente", "Sequencial", "Distribuidor", "Aleatório", "Toque Geral"]]]],
    ["Membros", [["g", 12, [["t", "eRamal", "Ramal", 8]]]]]] },
  { guia: "TRANSBORDO", titulo: "Transbordo", grupos: [
    ["Fila", [["s", "cmbFilaTransbordo", "Fila", ["Fila Geral", "Fila Troncos", "Fila Porteiro\\Interface"]],
      ["s", "ckbTronco", "Tronco", ["01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16"], false, true],
      ["t", "eNumToquesTrans", "Número de toques", 2], ["c", "ckbTransbordoBip", "Transbordo com bip de aviso"]]],
    ["Ramais da fila", [["g", 8, [["t", "eRamal", "Ramal ou grupo", 8]]]]],
    ["Troncos", [["g", 16, [["r", "eTronco", "Tronco"]]]]]] },
  { guia: "TABELAS", titulo: "Tabelas", grupos: [
    ["Operadoras bloqueadas", [["h", "TIPO", "0"], ["h", "NUM_LINHAS", "10"], ["p", "PAGINA_OP", "NUM_MAX_PAGINAS_OP", "25", "ePaginaOp", "OPERADORA"],
      ["g", 10, [["t", "eOperadorasBloqueadas", "Operadora", 2]]]]],
    ["Números especiais", [["p", "PAGINA_ESP", "NUM_MAX_PAGINAS_ESP", "25", "ePaginaEsp", "ESPECIAIS"],
      ["g", 10, [["t", "eNumerosEspeciais", "Número", 22]]]]],
    ["Prefixos bloqueados", [["p", "PAGINA_PREF", "NUM_MAX_PAGINAS_PREF", "25", "ePaginaPref", "PREFIXO"],
      ["g", 10, [["t", "ePrefixosBloqueados", "Prefixo", 22]]]]],
    ["Códigos particulares", [["p", "PAGINA_SENHA", "NUM_MAX_PAGINAS_SENHA", "10", "ePaginaSenha", "SENHA"],
      ["g", 10, [["r", "eCodigo", "Código"], ["t", "eNome", "Nome", 50], ["w", "eSenha", "Senha", 4]]]]]] },
  { guia: "PLANO", titulo: "Plano", grupos: [
    ["Numeração", [["h", "NUM_RAMAIS", "0"], ["h", "NUM_LINHAS", "20"],
      ["p", "PAGINA", "", "", "", ""],
      ["g", 20, [["r", "eBastidorPlaca", "Bastidor/placa"], ["r", "eFixo", "Fixo"], ["t", "eLogico", "Lógico", 8], ["t", "eNome", "Nome", 20]]]]]] },
  { guia: "ENC_CALL", titulo: "Encaminhamento", grupos: [
    ["Encaminhamento automático", [["h", "PAGINA", "0"], ["h", "NUM_MAX_LINHAS", "10"],
      ["p", "PAGINA_ENC", "", "25", "", "ENCAMINHAMENTO"],
      ["g", 10, [["c", "ckbApagar1", "Apagar"], ["r", "ePosicao", "Posição"], ["t", "eRamalGrupo", "Ramal/grupo", 8], ["t", "eNumero", "Número", 26]]]]],
    ["Call back", [["p", "PAGINA_CALL", "", "25", "", "CALL_BACK"],
      ["g", 10, [["c", "ckbApagar2", "Apagar"], ["r", "ePosicao2", "Posição"], ["s", "eTipo", "Tipo", ["", "Outros", "DDD"]],
        ["t", "eOperadora", "Operadora", 2], ["t", "eNumero2", "Número", 26]]]]]] },
  { guia: "ACESSORIOS", titulo: "Acessórios", grupos: [
    ["Placas", [["c", "ckbPlacaVoz", "Placa de voz"], ["c", "ckbChipVoz", "Chip de voz"], ["c", "ckbPlacaBina", "Placa de serviços"],
      ["c", "ckbPlacaInterface", "Extensora de enlaces"], ["c", "ckbPlacaInversora", "Placa inversora"]]],
    ["Vídeo", [["t", "leNumPlacas", "Placas de vídeo", 2], ["t", "leNumSaidas", "Saídas", 2],
      ["t", "leTempoAmostragem", "Tempo de amostragem", 3], ["t", "leTempoChaveamento", "Tempo de chaveamento", 3],
      ["h", "NUM_CAMERAS", "40"]]],
    ["Câmeras", [["g", 40, [["r", "eNumero", "Câmera"], ["t", "eDescricao", "Descrição", 40], ["t", "eRamal", "Ramal", 8],
      ["c", "ckbAtivar", "Ativa"]]]]]] },
  { guia: "PORT_RAMAIS", titulo: "Porteiros/ramais", grupos: [
    ["Porteiro", [["h", "PAGINA_PORT", "0"], ["n", "PAGINA_PORT", "eNavegPorteiros", "Porteiro", 39], ["r", "leRamal", "Ramal"],
      ["t", "leBloco", "Bloco", 2],
      ["s", "cmbFech1", "Fechadura 1", ["Pulsado", "Pulso Único", "Pulso Portão Elétrico", "Modo Contínuo"]],
      ["s", "cmbFech2", "Fechadura 2", ["Pulsado", "Pulso Único", "Pulso Portão Elétrico", "Modo Contínuo"]],
      ["s", "cmbBotoeira", "Botoeira", ["Bloqueia botoeira", "Aciona Fech. 1", "Aciona Fech. 2", "Aciona as duas"]],
      ["t", "leTempoFech1", "Tempo fech. 1 (ms)", 4], ["t", "leTempoFech2", "Tempo fech. 2 (ms)", 4]]],
    ["Ramal", [["h", "PAGINA_RML", "0"], ["h", "NUM_MAX_PAGINAS_RML", "1"], ["n", "PAGINA_RML", "leNavegRamal", "Ramal fixo", "NUM_MAX_PAGINAS_RML"],
      ["r", "leNavRal", "Número"], ["c", "ckbPerturbe", "Não perturbe"], ["c", "ckbNoturno", "Noturno"], ["c", "ckbCadeado", "Cadeado"],
      ["w", "lbeSenha", "Senha", 4], ["s", "cmbDesvio", "Desvio", ["Desativado", "Sempre", "Se ocupado", "Externo"]],
      ["t", "eDesvio", "Destino do desvio", 22],
      ["s", "cmbDespertador", "Despertador", ["Desativado", "No mesmo dia", "No dia seguinte", "Todos os dias utéis", "Todos os dias"]],
      ["t", "meDespertador", "Hora", 5],
      ["s", "cmbToques", "Toque", ["Padrão", "Longo", "Médio", "Curto", "Duplo Longo", "Duplo Médio", "Duplo Curto", "Triplo", "Alerta", "Crescente"]]]]] }
];

var abaAtual = ABAS[0];

function elemento(tag, props) {
  var e = document.createElement(tag);
  for (var k in props) e[k] = props[k];
  return e;
}

function campo(tipo, nome, titulo, extra, naoEnviado, porIndice) {
  var e;
  if (tipo == "s") {
    e = elemento("select", { name: nome });
    for (var i = 0; i < extra.length; i++)
      e.appendChild(elemento("option", { textContent: extra[i], value: porIndice ? String(i) : extra[i] }));
    if (naoEnviado) e.disabled = true;
  } else if (tipo == "c") {
    e = elemento("input", { type: "checkbox", name: nome, value: "1" });
  } else {
    // "w": a password, never shown: the server sends it empty, or as a
    // placeholder while one is stored; typing into it starts afresh.
    e = elemento("input", { type: tipo == "w" ? "password" : "text", name: nome, className: tipo == "r" ? "lido" : "" });
    if (tipo == "w") { e.autocomplete = "new-password"; e.onfocus = function () { this.select(); }; }
    if (tipo == "r") { e.readOnly = true; e.tabIndex = -1; }
    if (extra) { e.maxLength = extra; e.size = Math.min(Math.max(extra, 4), 24); }
  }
  e.setAttribute("aria-label", titulo);
  return e;
}

function linhaCampo(destino, rotulo, controle) {
  var l = elemento("label", { className: "campo" });
  l.appendChild(elemento("span", { textContent: rotulo }));
  l.appendChild(controle);
  destino.appendChild(l);
}

// "<" and ">" around an optional display field; each click moves by one.
function setas(tag, mostra, vai) {
  var barra = elemento(tag, { className: "paginas" });
  var ant = elemento("button", { type: "button", textContent: "<" });
  var prox = elemento("button", { type: "button", textContent: ">" });
  ant.setAttribute("aria-label", "anterior");
  prox.setAttribute("aria-label", "próximo");
  barra.appendChild(ant);
  if (mostra) barra.appendChild(mostra);
  barra.appendChild(prox);
  ant.addEventListener("click", function () { vai(-1); });
  prox.addEventListener("click", function () { vai(1); });
  return barra;
}

// One list page's navigation: the page field, its count, the line that shows
// "01 de 25", and the buttons that post ATUALIZAR for that list.
function navegacaoPagina(destino, d) {
  var pagina = d[1], paginas = d[2], quantas = d[3], mostra = d[4], tipo = d[5];
  destino.appendChild(elemento("input", { type: "hidden", name: pagina, value: "0" }));
  if (paginas) destino.appendChild(elemento("input", { type: "hidden", name: paginas, value: quantas }));
  var f = document.frmProgramacoes;
  destino.appendChild(setas("div", mostra ? campo("r", mostra, "página") : null, function (passo) {
    var p = (parseInt(f[pagina].value, 10) || 0) + passo;
    var max = quantas ? parseInt(quantas, 10) : 0;
    if (abaAtual.guia == "PLANO") max = Math.ceil((parseInt(f.NUM_RAMAIS.value, 10) || 1) / parseInt(f.NUM_LINHAS.value, 10));
    if (p < 0 || (max && p >= max)) return;
    f[pagina].value = p;
    if (f.TIPO) f.TIPO.value = tipo;
    if (abaAtual.guia == "ENC_CALL") f.PAGINA.value = tipo;
    envia("ATUALIZAR");
  }));
}

// A record navigator: a hidden index and the field that shows where it is.
function navegacaoRegistro(destino, d) {
  var indice = d[1], mostra = d[2], rotulo = d[3], maximo = d[4];
  var linha = elemento("label", { className: "campo" });
  linha.appendChild(elemento("span", { textContent: rotulo }));
  var f = document.frmProgramacoes;
  linha.appendChild(setas("span", campo("r", mostra, rotulo), function (passo) {
    var max = typeof maximo == "number" ? maximo : (parseInt(f[maximo].value, 10) || 1) - 1;
    var p = (parseInt(f[indice].value, 10) || 0) + passo;
    if (p < 0 || p > max) return;
    f[indice].value = p;
    envia("ATUALIZAR");
  }));
  destino.appendChild(linha);
}

function grade(destino, linhas, colunas) {
  var tabela = elemento("table", {});
  var cab = elemento("tr", {});
  for (var c = 0; c < colunas.length; c++) cab.appendChild(elemento("th", { textContent: colunas[c][2] }));
  tabela.appendChild(elemento("thead", {})).appendChild(cab);
  var corpo = elemento("tbody", {});
  for (var i = 0; i < linhas; i++) {
    var tr = elemento("tr", {});
    for (var c = 0; c < colunas.length; c++) {
      var k = colunas[c];
      var ctl = campo(k[0], k[1] + i, k[2] + " " + (i + 1), k[3]);
      if (ctl.type == "text" || ctl.type == "password") ctl.className += " celula";
      tr.appendChild(elemento("td", {})).appendChild(ctl);
    }
    corpo.appendChild(tr);
  }
  tabela.appendChild(corpo);
  destino.appendChild(elemento("div", { className: "grade" })).appendChild(tabela);
}

function mostraAba(aba) {
  abaAtual = aba;
  var f = document.frmProgramacoes;
  f.GUIA.value = aba.guia;
  var botoes = document.getElementById("abas").children;
  for (var i = 0; i < botoes.length; i++) botoes[i].className = botoes[i].dataset.guia == aba.guia ? "ativa" : "";
  var campos = document.getElementById("campos");
  campos.textContent = "";
  for (var g = 0; g < aba.grupos.length; g++) {
    var fs = elemento("fieldset", {});
    fs.appendChild(elemento("legend", { textContent: aba.grupos[g][0] }));
    var corpo = elemento("div", { className: "campos" });
    var lista = aba.grupos[g][1];
    for (var k = 0; k < lista.length; k++) {
      var d = lista[k];
      if (d[0] == "h") {
        if (!f.querySelector("[name='" + d[1] + "']"))
          corpo.appendChild(elemento("input", { type: "hidden", name: d[1], value: d[2] }));
      } else if (d[0] == "g") {
        fs.appendChild(corpo);
        corpo = null;
        grade(fs, d[1], d[2]);
      } else if (d[0] == "p") {
        navegacaoPagina(corpo || fs, d);
      } else if (d[0] == "n") {
        navegacaoRegistro(corpo, d);
      } else if (d[0] == "o") {
        var grupo = elemento("span", { className: "opcoes" });
        for (var i = 0; i < d[3].length; i++) {
          var r = elemento("label", {});
          r.appendChild(elemento("input", { type: "radio", name: d[1], value: String(i), checked: i == 0 }));
          r.appendChild(document.createTextNode(" " + d[3][i]));
          grupo.appendChild(r);
        }
        linhaCampo(corpo, d[2], grupo);
        corpo.lastChild.className += " largo";
      } else {
        linhaCampo(corpo, d[2], campo(d[0], d[1], d[2], d[3], d[4], d[5]));
      }
    }
    if (corpo) fs.appendChild(corpo);
    campos.appendChild(fs);
  }
  if (aba.nav) {
    var n = aba.nav;
    var alvo = f[n[0]];
    if (alvo.value === "") alvo.value = n[1];
    var rotulo = alvo.type == "hidden" ? f.querySelector("[name='eRamalAtual']").parentNode : alvo.parentNode;
    rotulo.appendChild(setas("span", null, function (passo) {
      var p = (parseInt(alvo.value, 10) || n[1]) + passo;
      var max = (parseInt(f[n[2]].value, 10) || 1) + n[3];
      if (p < n[1] || p > max) return;
      alvo.value = p;
      envia("ATUALIZAR");
    }));
    if (alvo.type != "hidden") alvo.addEventListener("change", function () { envia("ATUALIZAR"); });
  }
  if (f.TIPO) f.TIPO.value = "0";
  if (aba.guia == "ENC_CALL") f.PAGINA.value = "0";
  // The trunk list counts only for the trunks' queue (a disabled field is not posted).
  if (f.cmbFilaTransbordo) f.cmbFilaTransbordo.addEventListener("change", function () {
    f.ckbTronco.disabled = f.cmbFilaTransbordo.value != "Fila Troncos";
  });
  var refaz = ["cmbTipoAtendedor", "cmbFilaTransbordo", "ckbTronco", "cmbTipoCatRamal"];
  for (var i = 0; i < refaz.length; i++)
    if (f[refaz[i]] && f[refaz[i]].tagName == "SELECT")
      f[refaz[i]].addEventListener("change", function () { envia("ATUALIZAR"); });
  envia("ATUALIZAR");
}

function envia(acao) {
  var f = document.frmProgramacoes;
  vekQuandoPronto(function () { vekEnvia(f, acao); });
}

// Called by the replies.
function limpa_grid() {
  var f = document.frmProgramacoes;
  var campos = f.querySelectorAll(".grade input[type=text], .grade select");
  for (var i = 0; i < campos.length; i++) {
    if (campos[i].tagName == "SELECT") campos[i].selectedIndex = 0;
    else campos[i].value = "";
  }
  limpa_selecao_enc();
}
function limpa_selecao(prefixo) {
  var marcas = document.querySelectorAll("input[name^='" + prefixo + "']");
  for (var i = 0; i < marcas.length; i++) marcas[i].checked = false;
}
function limpa_selecao_enc() { limpa_selecao("ckbApagar1"); }
function limpa_selecao_call() { limpa_selecao("ckbApagar2"); }

// After each reply: rows of the camera grid without a camera are hidden.
function aposResposta() {
  var f = document.frmProgramacoes;
  if (abaAtual.guia != "ACESSORIOS") return;
  for (var i = 0; i < 40; i++) {
    var n = f["eNumero" + i];
    if (n) n.parentNode.parentNode.hidden = n.value === "";
  }
}

window.addEventListener("load", function () {
  var abas = document.getElementById("abas");
  for (var i = 0; i < ABAS.length; i++) {
    var b = elemento("button", { type: "button", textContent: ABAS[i].titulo });
    b.dataset.guia = ABAS[i].guia;
    b.addEventListener("click", (function (aba) { return function () { mostraAba(aba); }; })(ABAS[i]));
    abas.appendChild(b);
  }
  document.getElementById("btnAtualizar").addEventListener("click", function () { envia("ATUALIZAR"); });
  document.getElementById("btnSalvar").addEventListener("click", function () {
    var f = document.frmProgramacoes;
    if (f.TIPO) f.TIPO.value = "0";
    if (abaAtual.guia == "ENC_CALL") f.PAGINA.value = "0";
    envia("SALVAR");
  });
  document.getElementById("btnEnviar").addEventListener("click", function () {
    var f = document.frmProgramacoes;
    if (f.TIPO) f.TIPO.value = "0";
    if (abaAtual.guia == "ENC_CALL") f.PAGINA.value = "0";
    envia("ENVIAR");
  });
  var resposta = top.document.getElementById("fraResposta");
  if (resposta) resposta.addEventListener("load", aposResposta);
  mostraAba(ABAS[0]);
});
