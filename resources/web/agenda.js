// A listed contact opens its page.
window.addEventListener("load", function () {
  document.getElementById("linhas").addEventListener("click", function (e) {
    var tr = e.target.closest("tr");
    if (!tr) return;
    var codigo = tr.querySelector("input[type=hidden]");
    if (codigo && codigo.value) location = "contatos.htm?CONTATO=" + encodeURIComponent(codigo.value);
  });
});
