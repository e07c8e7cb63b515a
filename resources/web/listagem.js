// A listing screen: its form (class "listagem") names the grid's fields in
// data-campos; each listed row gets read-only fields named field + row number
// (eCodigo0, eTipo0, ...), filled by the program's reply. data-apagar adds a
// tick box per row (ckbApagarN); data-linhas fixes the rows when the form
// posts no NUM_LINHAS. Rows the reply leaves empty are hidden.
function vekFormListagem() { return document.querySelector("form.listagem"); }

function monta_grid(linhas) {
  var f = vekFormListagem();
  var campos = f.getAttribute("data-campos").split(" ");
  var largos = (f.getAttribute("data-largos") || "").split(" ");
  var apagar = f.hasAttribute("data-apagar");
  var corpo = document.getElementById("linhas");
  corpo.textContent = "";
  for (var i = 0; i < linhas; i++) {
    var tr = document.createElement("tr");
    var td = document.createElement("td");
    if (apagar) {
      var marca = document.createElement("input");
      marca.type = "checkbox"; marca.name = "ckbApagar" + i; marca.value = "1";
      marca.setAttribute("aria-label", "marcar");
      td.appendChild(marca);
    }
    var codigo = document.createElement("input");
    codigo.type = "hidden"; codigo.name = "eCodigo" + i;
    td.appendChild(codigo); tr.appendChild(td);
    for (var c = 0; c < campos.length; c++) {
      var cel = document.createElement("td");
      var campo = document.createElement("input");
      campo.className = "celula" + (largos.indexOf(campos[c]) >= 0 ? " largo" : "");
      campo.name = campos[c] + i; campo.readOnly = true; campo.tabIndex = -1;
      cel.appendChild(campo); tr.appendChild(cel);
    }
    tr.hidden = true;
    corpo.appendChild(tr);
  }
}

function vekLinhasPagina() {
  var f = vekFormListagem();
  return f.NUM_LINHAS ? parseInt(f.NUM_LINHAS.value, 10) : parseInt(f.getAttribute("data-linhas"), 10);
}

function limpa_grid() {
  var f = vekFormListagem();
  monta_grid(vekLinhasPagina());
  if (f.eTotal) f.eTotal.value = "";
  if (f.TOTAL) f.TOTAL.value = "0";
}

// After a reply: only the rows it filled are shown.
function apos_resposta() {
  var f = vekFormListagem();
  var campo = f.getAttribute("data-campos").split(" ")[0];
  var linhas = document.getElementById("linhas").rows;
  for (var i = 0; i < linhas.length; i++) {
    var c = f.elements[campo + i];
    linhas[i].hidden = !(c && (c.value || (f.elements["eCodigo" + i] && f.elements["eCodigo" + i].value)));
  }
}

function atualiza(pagina) {
  var f = vekFormListagem();
  if (f.PAGINA) f.PAGINA.value = pagina;
  vekEnvia(f, "ATUALIZAR");
}

window.addEventListener("load", function () {
  var f = vekFormListagem();
  limpa_grid();
  var botao = function (id, acao) {
    var b = document.getElementById(id);
    if (b) b.addEventListener("click", acao);
  };
  botao("btnAtualizar", function () { atualiza(0); });
  botao("btnAnterior", function () {
    var p = parseInt(f.PAGINA.value, 10) || 0;
    if (p > 0) atualiza(p - 1);
  });
  botao("btnProxima", function () {
    var p = parseInt(f.PAGINA.value, 10) || 0;
    if ((p + 1) * vekLinhasPagina() < (parseInt(f.TOTAL.value, 10) || 0)) atualiza(p + 1);
  });
  botao("btnApagar", function () { vekEnvia(f, "APAGAR"); });
  if (f.NUM_LINHAS) f.NUM_LINHAS.addEventListener("change", function () { limpa_grid(); atualiza(0); });
  var intervalo = parseInt(f.getAttribute("data-intervalo") || "0", 10);
  vekQuandoPronto(function () {
    atualiza(0);
    if (intervalo > 0) setInterval(function () { atualiza(0); }, intervalo);
  });
});
