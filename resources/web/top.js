// The top frame asks who is logged in (and the form token) as it loads.
window.addEventListener("load", function () {
  var f = document.frmTop;
  f.method = "post";
  f.action = "/vek";
  f.target = "fraResposta";
  f.submit();
  document.getElementById("btnSair").addEventListener("click", function () {
    var sair = document.createElement("form");
    sair.innerHTML = '<input type="hidden" name="TELA" value="SAIR"><input type="hidden" name="CSRF">';
    document.body.appendChild(sair);
    vekEnvia(sair);
  });
  // Every screen's link opens in the main frame's data frame.
  var telas = document.querySelectorAll("a[target=fraDados]");
  for (var i = 0; i < telas.length; i++)
    telas[i].addEventListener("click", function (e) {
      e.preventDefault();
      top.fraMain.fraDados.location = this.getAttribute("href");
    });
});
