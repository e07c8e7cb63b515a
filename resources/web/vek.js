// Posts a screen's form to the program; the reply page lands in the hidden
// frame fraResposta and fills the form through its script.
function vekEnvia(form, acao) {
  var topo = top.fraTop && top.fraTop.document.frmTop;
  if (acao !== undefined && form.ACAO) form.ACAO.value = acao;
  if (form.CSRF && topo) form.CSRF.value = topo.CSRF.value;
  form.method = "post";
  form.action = "/vek";
  form.target = "fraResposta";
  // The page may look at what the reply filled in once it has run.
  var resposta = top.document.getElementById("fraResposta");
  if (resposta) resposta.onload = function () { if (window.apos_resposta) window.apos_resposta(); };
  form.submit();
  return false;
}

// Runs f once the top frame holds the session's form token.
function vekQuandoPronto(f) {
  var topo = top.fraTop && top.fraTop.document && top.fraTop.document.frmTop;
  if (topo && topo.CSRF.value) f();
  else setTimeout(function () { vekQuandoPronto(f); }, 100);
}

