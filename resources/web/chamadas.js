// The call-log form: its grid has one row of read-only fields per listed
// call (eCodigo0, eTipo0, ...), filled by the program's reply.
var CAMPOS_CHAMADA = ["eTipo", "eLinha", "eRamal", "eNumero", "eDestino", "eData", "eHora", "eDuracao"];

function monta_grid(linhas) {
  var corpo = document.getElementById("linhas");
  corpo.textContent = "";
  for (var i = 0; i < linhas; i++) {
    var tr = document.createElement("tr");
    var td = document.createElement("td");
    var marca = document.createElement("input");
    marca.type = "checkbox"; marca.name = "ckbApagar" + i; marca.value = "1";
    marca.setAttribute("aria-label", "marcar");
    var codigo = document.createElement("input");
    codigo.type = "hidden"; codigo.name = "eCodigo" + i;
    td.appendChild(marca); td.appendChild(codigo); tr.appendChild(td);
    for (var c = 0; c < CAMPOS_CHAMADA.length; c++) {
      var cel = document.createElement("td");
      var campo = document.createElement("input");
      campo.className = "celula" + (CAMPOS_CHAMADA[c] != "eLinha" && CAMPOS_CHAMADA[c] != "eHora" && CAMPOS_CHAMADA[c] != "eDuracao" ? " largo" : "");
      campo.name = CAMPOS_CHAMADA[c] + i; campo.readOnly = true; campo.tabIndex = -1;
      cel.appendChild(campo); tr.appendChild(cel);
    }
    corpo.appendChild(tr);
  }
}

function limpa_grid() {
  var f = document.frmChamadas;
  monta_grid(parseInt(f.NUM_LINHAS.value, 10));
  f.eTotal.value = "";
  f.TOTAL.value = "0";
}

function atualiza(pagina) {
  var f = document.frmChamadas;
  f.PAGINA.value = pagina;
  vekEnvia(f, "ATUALIZAR");
}

window.addEventListener("load", function () {
  var f = document.frmChamadas;
  limpa_grid();
  document.getElementById("btnAtualizar").addEventListener("click", function () { atualiza(0); });
  document.getElementById("btnAnterior").addEventListener("click", function () {
    var p = parseInt(f.PAGINA.value, 10) || 0;
    if (p > 0) atualiza(p - 1);
  });
  document.getElementById("btnProxima").addEventListener("click", function () {
    var p = parseInt(f.PAGINA.value, 10) || 0;
    var linhas = parseInt(f.NUM_LINHAS.value, 10);
    if ((p + 1) * linhas < (parseInt(f.TOTAL.value, 10) || 0)) atualiza(p + 1);
  });
  document.getElementById("btnApagar").addEventListener("click", function () {
    if (confirm("Apagar as chamadas marcadas?")) vekEnvia(f, "APAGAR");
  });
  f.NUM_LINHAS.addEventListener("change", function () { limpa_grid(); atualiza(0); });
  vekQuandoPronto(function () { atualiza(0); });
});
