// The menu shows the screens the user may open (TELAS, filled by the reply to
// the top frame's request); until then it shows none.
function vekMostraMenus() {
  var telas = document.frmTop.TELAS.value.split(" ");
  var links = document.querySelectorAll("a[data-tela]");
  var primeira = null;
  for (var i = 0; i < links.length; i++) {
    links[i].hidden = telas.indexOf(links[i].getAttribute("data-tela")) < 0;
    if (!links[i].hidden && !primeira) primeira = links[i].getAttribute("href");
  }
  vekAbrePrimeira(primeira);
}

// The data frame starts empty and opens the first screen the user may use.
function vekAbrePrimeira(pagina) {
  if (!pagina) return;
  var dados = top.fraMain && top.fraMain.fraDados;
  if (!dados || !dados.location) { setTimeout(function () { vekAbrePrimeira(pagina); }, 100); return; }
  if (dados.location.href === "about:blank") dados.location = pagina;
}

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
