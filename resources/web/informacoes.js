// Three tabs of one form: GUIA says which one a request reads or saves.
function mostraGuia(guia) {
  var f = document.frmInformacoes;
  f.GUIA.value = guia;
  var abas = document.querySelectorAll(".abas button");
  for (var i = 0; i < abas.length; i++) abas[i].classList.toggle("ativo", abas[i].getAttribute("data-guia") == guia);
  var guias = document.querySelectorAll("fieldset.guia");
  for (var j = 0; j < guias.length; j++) guias[j].hidden = guias[j].id != "guia" + guia;
  vekEnvia(f, "ATUALIZAR");
}

window.addEventListener("load", function () {
  var f = document.frmInformacoes;
  var abas = document.querySelectorAll(".abas button");
  for (var i = 0; i < abas.length; i++)
    abas[i].addEventListener("click", function () { mostraGuia(this.getAttribute("data-guia")); });
  document.getElementById("btnAtualizar").addEventListener("click", function () { vekEnvia(f, "ATUALIZAR"); });
  document.getElementById("btnSalvar").addEventListener("click", function () { vekEnvia(f, "SALVAR"); });
  vekQuandoPronto(function () { mostraGuia("GERAIS"); });
});
