#!/usr/bin/env python3
"""The web pages in headless Chromium against web_servidor_demo: log in, open
the call log, filter it, open billing and the event log, change a
programming setting and an external password (never shown back) and send
them to the simulated PBX (pbxsim), log out, a
request with the old cookie refused, and a Consulta user's screens and refusal.
Exits 77 (skipped) only when Chromium, its driver or Selenium is missing.
VEK_CAPTURAS=folder keeps screenshots of each step."""
import os, shutil, subprocess, sys, tempfile, time, urllib.request

servidor, paginas, pbxsim = sys.argv[1], sys.argv[2], sys.argv[3]
try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
    from selenium.webdriver.support import expected_conditions as EC
except ImportError:
    print("SKIP: python3-selenium is not installed (scripts/setup installs it)")
    sys.exit(77)
navegador = shutil.which("chromium") or shutil.which("chromium-browser")
driver = shutil.which("chromedriver")
if not navegador or not driver:
    print("SKIP: chromium or chromium-driver is not installed (scripts/setup installs them)")
    sys.exit(77)

capturas = os.environ.get("VEK_CAPTURAS")
# Seconds any one step may wait for what the pages or the PBX guarantee: on a
# busy machine the server and the browser take their time.
LIMITE = 120
tmp = tempfile.mkdtemp(prefix="vek-navegador-")
# The PBX on a pseudo-terminal; the server's link connects to it.
pabx = subprocess.Popen([pbxsim, "--pty", "--troncos", "4"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                        text=True, bufsize=1)
pty = None
for linha in pabx.stdout:
    if linha.startswith("PTY "):
        pty = linha.split()[1]
    if linha.startswith("PRONTO") or linha.startswith("ERRO"):
        break
proc = subprocess.Popen([servidor, os.path.join(tmp, "banco"), paginas, "60", "0", pty or ""],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
browser = None


def pacotes_pabx():
    """The programming packets the simulated PBX received, as hex texts."""
    pabx.stdin.write("programacoes\n")
    pabx.stdin.flush()
    r = []
    for linha in pabx.stdout:
        if linha.startswith("PG "):
            r.append(linha.split()[1].upper())
        elif linha.startswith("OK") or linha.startswith("ERRO"):
            break
    return r


def falha(texto):
    print("FALHOU:", texto)
    sys.exit(1)


def captura(nome):
    if capturas:
        browser.switch_to.default_content()
        browser.save_screenshot(os.path.join(capturas, nome + ".png"))


def no_quadro(*nomes):
    browser.switch_to.default_content()
    for n in nomes:
        WebDriverWait(browser, LIMITE).until(lambda d: d.find_elements(By.NAME, n))
        browser.switch_to.frame(browser.find_element(By.NAME, n))


def valor(nome):
    return browser.find_element(By.NAME, nome).get_attribute("value")


def entra(login, senha):
    """Logs in from the login page and waits for the top frame's form token."""
    browser.get(base)
    browser.find_element(By.NAME, "eLogin").send_keys(login)
    browser.find_element(By.NAME, "eSenha").send_keys(senha)
    browser.find_element(By.ID, "btnEntrar").click()
    espera.until(lambda d: d.current_url.endswith("/home.htm"))
    no_quadro("fraTop")
    espera.until(lambda d: valor("CSRF"))


def aceita_alerta(esperado, motivo):
    """Waits for the alert that must hold the text, and closes it."""
    alerta = espera.until(EC.alert_is_present())
    if esperado not in alerta.text:
        falha(motivo + ": " + alerta.text)
    alerta.accept()


# The documents of the screen's frame and of the frame replies land in, as
# scripts of the top page reach them.
DADOS = "(function () { var m = window.frames.fraMain, d = m && m.frames.fraDados; return d && d.document; })()"
RESPOSTA = "document.getElementById('fraResposta').contentDocument"


def marca(documento):
    """Marks a frame's document as it is now, before what replaces it."""
    browser.switch_to.default_content()
    browser.execute_script("var r = %s; if (r) r.vekAntes = true;" % documento)


def espera_novo(documento, condicao="true"):
    """Waits for a frame's document come after marca whose scripts have run
    (it is complete: until then it may have no element at all) and for which
    the condition on it, r, holds."""
    browser.switch_to.default_content()
    espera.until(lambda d: d.execute_script(
        "var r = %s; return !!r && !r.vekAntes && r.readyState === 'complete' && !!r.documentElement && (%s);"
        % (documento, condicao)))


def abre(link, vazia=False):
    """Opens a screen from the top frame's menu and waits for its list, in
    the screen's new page (the one before may still show a list); an empty
    list sends no total: then waits for a reply, come after the click, that
    cleared the grid."""
    marca(DADOS)
    if vazia:
        marca(RESPOSTA)
    no_quadro("fraTop")
    browser.find_element(By.ID, link).click()
    espera_novo(DADOS)
    if vazia:
        espera_novo(RESPOSTA, "r.documentElement.innerHTML.indexOf('limpa_grid') >= 0")
    no_quadro("fraMain", "fraDados")
    if not vazia:
        espera.until(lambda d: valor("eTotal").startswith("Total: "))


try:
    porta = None
    for linha in proc.stdout:
        if linha.startswith("PORTA "):
            porta = int(linha.split()[1])
            break
    if not porta:
        falha("o servidor não disse a porta")
    base = "http://127.0.0.1:%d/" % porta

    opcoes = webdriver.ChromeOptions()
    opcoes.binary_location = navegador
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
              "--user-data-dir=" + os.path.join(tmp, "perfil"), "--window-size=" + os.environ.get("VEK_JANELA", "1100,800")):
        opcoes.add_argument(a)
    browser = webdriver.Chrome(service=Service(executable_path=driver), options=opcoes)
    espera = WebDriverWait(browser, LIMITE)

    # A wrong password shows the refusal and stays on the login page.
    browser.get(base)
    browser.find_element(By.NAME, "eLogin").send_keys("admin")
    browser.find_element(By.NAME, "eSenha").send_keys("errada")
    browser.find_element(By.ID, "btnEntrar").click()
    aceita_alerta("Usuário/Senha incorreta.", "recusa inesperada")
    captura("1-login")

    browser.find_element(By.NAME, "eSenha").clear()
    browser.find_element(By.NAME, "eSenha").send_keys("admin123")
    browser.find_element(By.ID, "btnEntrar").click()
    espera.until(lambda d: d.current_url.endswith("/home.htm"))

    no_quadro("fraTop")
    espera.until(lambda d: valor("CSRF"))
    csrf = valor("CSRF")

    abre("mnuChamadas")
    total = int(valor("TOTAL"))
    if total < 1 or not valor("eCodigo0"):
        falha("lista vazia: " + valor("eTotal"))
    captura("2-chamadas")
    no_quadro("fraMain", "fraDados")

    # Only outgoing calls: every listed row is of that type, and fewer rows.
    browser.find_element(By.NAME, "ckbRecebidas").click()
    browser.find_element(By.NAME, "ckbNaoAtendidas").click()
    antes = valor("eTotal")
    browser.find_element(By.ID, "btnAtualizar").click()
    espera.until(lambda d: valor("eTotal") != antes and valor("eTotal").startswith("Total: "))
    filtrado = int(valor("TOTAL"))
    tipos = {valor("eTipo%d" % i) for i in range(min(filtrado, 25))}
    if not (0 < filtrado < total) or len(tipos) != 1:
        falha("filtro: %d de %d, tipos %s" % (filtrado, total, tipos))
    captura("3-filtrado")

    # Billing and the event log from the top frame's links.
    for link, sufixo, nome in (("mnuTarifacao", "Custo:", "5-tarifacao"), ("mnuEventos", " eventos", "6-eventos")):
        abre(link)
        if sufixo not in valor("eTotal") or not valor("eCodigo0") or int(valor("TOTAL")) < 1:
            falha("%s: %s" % (link, valor("eTotal")))
        captura(nome)
    # The programming screen: the loop time changed and sent to the PBX.
    if not pty:
        falha("o simulador não abriu o pseudo-terminal")
    no_quadro("fraTop")
    browser.find_element(By.ID, "mnuProgramacoes").click()
    no_quadro("fraMain", "fraDados")
    espera.until(lambda d: d.find_elements(By.NAME, "eTempoLoop") and valor("eTempoLoop"))
    captura("5-programacoes")
    no_quadro("fraMain", "fraDados")
    # The programming password is typed over, never shown; left empty it
    # keeps the stored one, and the sending below still goes through.
    senha = browser.find_element(By.NAME, "eSenha")
    if senha.get_attribute("type") != "password" or senha.get_attribute("value"):
        falha("senha de programação à vista: %s %r" % (senha.get_attribute("type"), senha.get_attribute("value")))
    # The external password too: typed into a password field it goes to the
    # PBX, and comes back as a placeholder, never as its digits.
    externa = browser.find_element(By.NAME, "eSenhaExterna")
    if externa.get_attribute("type") != "password":
        falha("senha externa à vista: %s" % externa.get_attribute("type"))
    externa.clear()
    externa.send_keys("4321")
    campo = browser.find_element(By.NAME, "eTempoLoop")
    campo.clear()
    campo.send_keys("750")
    browser.find_element(By.ID, "btnEnviar").click()
    aceita_alerta("Operação Concluída!", "envio")
    fim = time.time() + LIMITE
    recebidos = []
    while time.time() < fim:
        recebidos = pacotes_pabx()
        if (any(p.startswith("9209") and "750" in p for p in recebidos) and any(p.startswith("92FE") for p in recebidos)
                and any(p.startswith("9210") and "43214321" in p for p in recebidos)):
            break
        time.sleep(0.2)
    else:
        falha("o PABX não recebeu o tempo de loop e a senha externa: %s" % recebidos)
    no_quadro("fraMain", "fraDados")
    espera.until(lambda d: valor("eSenhaExterna") == "****")
    # Sent again untouched, it goes through and the stored password stays.
    campo = browser.find_element(By.NAME, "eTempoLoop")
    campo.clear()
    campo.send_keys("800")
    browser.find_element(By.ID, "btnEnviar").click()
    aceita_alerta("Operação Concluída!", "envio com a senha intocada")
    no_quadro("fraTop")
    pedido = urllib.request.Request(
        base + "vek", data=("TELA=PROGRAMACOES&ACAO=ATUALIZAR&GUIA=GERAIS&cmbTipoAtendedor=Geral&CSRF=" + valor("CSRF")).encode(),
        headers={"Cookie": "VEKSESSAO=" + next(c["value"] for c in browser.get_cookies() if c["name"] == "VEKSESSAO"),
                 "Content-Type": "application/x-www-form-urlencoded"})
    resposta = urllib.request.urlopen(pedido, timeout=LIMITE).read().decode()
    if "4321" in resposta or 'lkForm.eSenhaExterna.value = "****";' not in resposta or "eTempoLoop.value = \"800\"" not in resposta:
        falha("senha externa na página: " + resposta[:600])
    # A tab with a grid, for the screenshots.
    no_quadro("fraMain", "fraDados")
    browser.find_element(By.XPATH, "//nav[@id='abas']/button[.='Ramais']").click()
    espera.until(lambda d: valor("eRamalAtual"))
    captura("6-ramais")
    no_quadro("fraMain", "fraDados")
    browser.find_element(By.XPATH, "//nav[@id='abas']/button[.='Tabelas']").click()
    espera.until(lambda d: valor("ePaginaOp"))
    captura("7-tabelas")

    cookie = next(c["value"] for c in browser.get_cookies() if c["name"] == "VEKSESSAO")
    no_quadro("fraTop")
    browser.find_element(By.ID, "btnSair").click()
    espera.until(lambda d: d.current_url.endswith("/index.htm"))
    if any(c["name"] == "VEKSESSAO" and c["value"] for c in browser.get_cookies()):
        falha("o cookie ficou depois de sair")
    captura("4-saiu")

    pedido = urllib.request.Request(
        base + "vek", data=("TELA=CHAMADAS&ACAO=ATUALIZAR&NUM_LINHAS=10&CSRF=" + csrf).encode(),
        headers={"Cookie": "VEKSESSAO=" + cookie, "Content-Type": "application/x-www-form-urlencoded"})
    resposta = urllib.request.urlopen(pedido, timeout=LIMITE).read().decode()
    if "Sessão encerrada" not in resposta or "eCodigo0" in resposta:
        falha("o cookie antigo ainda vale: " + resposta[:300])

    # A Consulta user: its own extension's calls, the total reading "de 1 a
    # N"; a screen it may not use, asked for directly, answers with the
    # refusal behind the user check's text.
    entra("consulta", "consulta1")
    abre("mnuChamadas")
    if " à " in valor("eTotal") or (int(valor("TOTAL")) > 0 and " - Exibindo de 1 a " not in valor("eTotal")):
        falha("total: " + valor("eTotal"))
    captura("8-consulta")
    no_quadro("fraTop")
    csrf = valor("CSRF")
    cookie = next(c["value"] for c in browser.get_cookies() if c["name"] == "VEKSESSAO")
    pedido = urllib.request.Request(
        base + "vek", data=("TELA=PROGRAMACOES&ACAO=ATUALIZAR&GUIA=GERAIS&CSRF=" + csrf).encode(),
        headers={"Cookie": "VEKSESSAO=" + cookie, "Content-Type": "application/x-www-form-urlencoded"})
    resposta = urllib.request.urlopen(pedido, timeout=LIMITE).read().decode()
    if "Erro ao validar usuario.<br><br>Erro: Esse usuário não pode executar essa ação!" not in resposta:
        falha("recusa da consulta: " + resposta[:300])
    # Deleting, from the page, is refused by the server and deletes nothing.
    abre("mnuChamadas")
    total = valor("TOTAL")
    if int(total) > 0:
        browser.find_element(By.NAME, "ckbApagar0").click()
        browser.find_element(By.ID, "btnApagar").click()
        aceita_alerta("Esse usuário não pode executar essa ação!", "apagar da consulta")
        abre("mnuChamadas")
        if valor("TOTAL") != total:
            falha("a consulta apagou: %s de %s" % (valor("TOTAL"), total))

    # A Consulta user with no extension sees the events of none.
    no_quadro("fraTop")
    browser.find_element(By.ID, "btnSair").click()
    espera.until(lambda d: d.current_url.endswith("/index.htm") or d.current_url == base)
    entra("semramal", "semramal1")
    abre("mnuEventos", vazia=True)
    if valor("TOTAL") != "0" or valor("eTotal") or valor("eCodigo0"):
        falha("eventos sem ramal: " + valor("eTotal"))
    captura("9-consulta-sem-ramal")
    print("ok")
finally:
    if browser:
        browser.quit()
    proc.stdin.close()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
    try:
        pabx.stdin.write("sair\n")
        pabx.stdin.close()
        pabx.wait(timeout=10)
    except (OSError, subprocess.TimeoutExpired):
        pabx.kill()
    shutil.rmtree(tmp, ignore_errors=True)
