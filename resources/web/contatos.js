// The contact of the address's CONTATO, asked for once the session is known.
window.addEventListener("load", function () {
  var f = document.frmContatos;
  var codigo = new URLSearchParams(location.search).get("CONTATO");
  if (codigo) f.CONTATO.value = codigo;
  document.getElementById("btnVoltar").addEventListener("click", function () { location = "agenda.htm"; });
  vekQuandoPronto(function () { vekEnvia(f, "ATUALIZAR"); });
});
