/*
 * Answers the programming screen. ProcessaProgramacoesWeb picks the tab named by GUIA and runs
 * that tab's Atualiza or Salva, or runs enviaAbaWeb for ENVIAR, while TAbaProgramacoesWeb collects
 * the JavaScript lines that become the answer page. For the whole request, TMensagensRequisicaoWeb
 * takes the place of the message service, so any text the programming would show is recorded
 * instead. enviaAbaWeb uses the texts recorded during its own steps to decide whether what the tab
 * queued on the web list stays. After a SALVAR or ENVIAR that ends without an error, the
 * environment refreshes the desktop editor.
 */
#include "web/TelaProgramacoesWeb.h"
#include "core/db/ValidaCampo.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ListaProgs.h"
#include "programming/NumeracaoPabx.h"
#include "programming/ProgramacaoNaComunicacao.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/commands/FilaListas.h"
#include "web/EscapaWeb.h"
#include "web/TelaProgramacoesAbaWeb.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Every V, S, Ck and E line writes through lkForm, so this line has to come before them in the
// script.
const QString FormProgramacoes = QStringLiteral("lkForm = top.fraMain.fraDados.document.frmProgramacoes;");

// The web list, queued with the rights of the web user (not of whoever sits
// at the desktop).
class TFilaProgramacoesWeb : public TFilaListas {
public:
    explicit TFilaProgramacoesWeb(const TUsuario* Usuario) : usuario_(Usuario) {}
    // Each packet a builder queues comes through here and is stored with the request's user.
    bool ArmazenaProgramacao(quint8 Codigo, const QByteArray& Pacote, const QString& Descricao, bool Web) override
    {
        return ::ArmazenaProgramacao(Codigo, Pacote, Descricao, -1, Web, usuario_);
    }

private:
    const TUsuario* usuario_;
};

// While a web request runs, what the programming would show in a box on the
// desktop is kept for the request's answer instead: nobody at the desktop
// should have to close a box that a browser caused.
class TMensagensRequisicaoWeb : public MessageService {
public:
    // The constructor installs this object and the destructor restores the previous service, so
    // the replacement lasts exactly as long as the object.
    TMensagensRequisicaoWeb() : anterior_(&Mensagens()) { setMessageService(this); }
    ~TMensagensRequisicaoWeb() override { setMessageService(anterior_); }
    // Confirmations are answered but not recorded. The answer is No when No is offered, otherwise
    // Ok when offered, otherwise Cancel: Yes|No gives No, Ok alone gives Ok, Yes|Cancel gives
    // Cancel.
    MsgButton ask(const QString& Texto, MsgKind Tipo, MsgButtons Botoes, const QString&) override
    {
        if (Tipo != MsgKind::Confirmation)
            textos_ << Texto;
        if (Botoes.testFlag(MsgButton::No))
            return MsgButton::No;
        return Botoes.testFlag(MsgButton::Ok) ? MsgButton::Ok : MsgButton::Cancel;
    }
    // Quantos marks a position and Desde returns only what was recorded after it, so a step sees
    // just its own texts.
    int Quantos() const { return int(textos_.size()); }
    QStringList Desde(int Inicio) const { return textos_.mid(Inicio); }

private:
    MessageService* anterior_;
    QStringList textos_;
};

const TAbaWeb* const Abas[] = {
    &TAbasGeraisWeb::Gerais,   &TAbasTroncosWeb::Troncos, &TAbasRamaisWeb::Ramais,     &TAbasTroncosWeb::Grupos,
    &TAbasTroncosWeb::Transbordo, &TAbasTabelasWeb::Tabelas, &TAbasRamaisWeb::Plano,    &TAbasTabelasWeb::EncCall,
    &TAbasGeraisWeb::Acessorios, &TAbasRamaisWeb::PortRamais,
};

// Linear search, first match wins; an unknown or missing GUIA gives nullptr, and the request then
// runs no action.
const TAbaWeb* abaWeb(const QString& guia)
{
    for (const TAbaWeb* a : Abas)
        if (guia == QLatin1String(a->Guia))
            return a;
    return nullptr;
}

// ENVIAR: SALVAR, the builders, then the sending. What this request queued
// stays only when all of it could be queued and the sending started.
void enviaAbaWeb(const TAbaWeb& aba, TAbaProgramacoesWeb& A, const TAmbienteProgramacoesWeb& amb,
                 TMensagensRequisicaoWeb& mensagens)
{
    const QString falha = QString::fromUtf8(aba.FalhaEnvio);
    // FormAntes puts the lkForm line before anything Salva writes.
    if (aba.FormAntes)
        A.Form();
    PassoWeb(falha, [&] { aba.Salva(A); });

    // Numbers already on the web list before the builders run, so desfaz removes only what this
    // request added; it walks backwards so that deleting keeps the remaining indices valid.
    QSet<quint64> antes;
    for (int i = 0; i < ListaProgramacoesWeb.Count(); ++i)
        antes.insert(ListaProgramacoesWeb.PegaProgramacao(i)->Numero);
    // Snapshot of the live record, written back by desfaz.
    const TRProgramacoes vivoAntes = A.Vivo();
    const auto desfaz = [&] {
        for (int i = ListaProgramacoesWeb.Count() - 1; i >= 0; --i) {
            const TProgramacao* p = ListaProgramacoesWeb.PegaProgramacao(i);
            if (!antes.contains(p->Numero))
                ListaProgramacoesWeb.ExcluiProgramacao(p);
        }
        A.Vivo() = vivoAntes;
    };
    // Any text other than a confirmation recorded while the builders run counts as a refusal:
    // everything is undone, and all the texts go into the error after "Nada foi enviado."
    const int vistas = mensagens.Quantos();
    aba.Constroi(A);
    const QStringList recusas = mensagens.Desde(vistas);
    if (!recusas.isEmpty()) {
        desfaz();
        throw VekError(falha + QStringLiteral("Nada foi enviado.\r\n") + recusas.join(QStringLiteral("\r\n")));
    }
    QString motivo;
    // An empty EnviaLista counts as not sending. Texts recorded while sending also undo the
    // change; the reason comes from EnviaLista, then from those texts, and finally falls back to
    // the disconnected message.
    const bool enviando = amb.EnviaLista && amb.EnviaLista(motivo);
    if (!enviando || !mensagens.Desde(vistas).isEmpty()) {
        desfaz();
        if (motivo.isEmpty())
            motivo = mensagens.Desde(vistas).join(QStringLiteral("\r\n"));
        throw VekError(falha + (motivo.isEmpty() ? QStringLiteral("O servidor está desconectado.") : motivo));
    }
    // SoAlerta drops the lines collected so far, leaving only the alert.
    if (aba.SoAlerta)
        A.Linhas.clear();
    A.Linhas << QStringLiteral("alert('Operação Concluída!\\n\\nAguarde alguns instantes para as programações "
                               "serem enviadas ao PABX.');");
}

} // namespace

void TAbaProgramacoesWeb::Form()
{
    Linhas << FormProgramacoes;
}

void TAbaProgramacoesWeb::Funcao(const char* nome)
{
    Linhas << QStringLiteral("top.fraMain.fraDados.%1();").arg(QLatin1String(nome));
}

void TAbaProgramacoesWeb::V(const QString& campo, const QString& texto)
{
    // The text is escaped with EscapaJs and placed inside quotes.
    Linhas << QStringLiteral("lkForm.") + campo + QStringLiteral(".value = \"") + EscapaJs(texto) + QStringLiteral("\";");
}

void TAbaProgramacoesWeb::Vx(const QString& campo, const QString& texto)
{
    // One to nine digits with an optional minus sign go unquoted, e.g. "-42" gives value = -42.
    // Ten digits, or any other text, goes through V quoted. Nine digits always fit in an int.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!numero.match(texto).hasMatch())
        return V(campo, texto);
    Linhas << QStringLiteral("lkForm.") + campo + QStringLiteral(".value = ") + texto + QStringLiteral(";");
}

void TAbaProgramacoesWeb::Segredo(const QString& campo, bool guardado)
{
    // The stored value itself is never written: SegredoGuardado is shown only when the user may
    // change it and a secret is stored, otherwise empty.
    V(campo, Altera && guardado ? SegredoGuardado : QString());
}

void TAbaProgramacoesWeb::S(const QString& campo, int indice)
{
    Linhas << QStringLiteral("lkForm.%1.selectedIndex = %2;").arg(campo).arg(indice);
}

void TAbaProgramacoesWeb::Sq(const QString& campo, int indice)
{
    // Unlike S, the index is written as a quoted string.
    Linhas << QStringLiteral("lkForm.%1.selectedIndex = \"%2\";").arg(campo).arg(indice);
}

void TAbaProgramacoesWeb::Ck(const QString& campo, bool marcada)
{
    Linhas << QStringLiteral("lkForm.") + campo + QStringLiteral(".checked = ")
                  + (marcada ? QStringLiteral("true;") : QStringLiteral("false;"));
}

void TAbaProgramacoesWeb::E(const QString& campo, bool habilitado)
{
    // The flag is inverted: habilitado true writes disabled = false.
    Linhas << QStringLiteral("lkForm.") + campo + QStringLiteral(".disabled = ")
                  + (habilitado ? QStringLiteral("false;") : QStringLiteral("true;"));
}

bool TAbaProgramacoesWeb::Confere(const QString& rotulo, QString& texto, int tipo, int limite, bool vazio)
{
    QString recusa;
    bool ok = ValidaCampo(rotulo, recusa, texto, tipo, limite, vazio);
    // For a type-0 field with a limite above 1, a negative number is checked again with limite 0,
    // and that second result decides. A refusal goes to Motivo.
    if (ok && tipo == 0 && limite > 1 && !texto.isEmpty() && texto.trimmed().toInt() < 0)
        ok = ValidaCampo(rotulo, recusa, texto, 0, 0, vazio);
    if (!ok)
        Motivo(recusa);
    return ok;
}

void TAbaProgramacoesWeb::FalhaSeMotivos() const
{
    // Throws all the reasons gathered by Confere at once.
    if (!Motivos.isEmpty())
        throw VekError(Motivos);
}

int TAbaProgramacoesWeb::Inteiro(const QString& nome) const
{
    return InteiroWeb(Valor(nome));
}

int TAbaProgramacoesWeb::Indice(const QString& nome, int minimo, int maximo) const
{
    const int v = Inteiro(nome);
    // Both bounds are inclusive; the error names the field, the range and the value.
    if (v < minimo || v > maximo)
        throw VekError(QStringLiteral("%1 fora do limite (%2 a %3): %4").arg(nome).arg(minimo).arg(maximo).arg(v));
    return v;
}

void PassoWeb(const QString& falha, const std::function<void()>& corpo)
{
    try {
        // Any exception from the body is rethrown with falha in front.
        corpo();
    } catch (...) {
        rethrowWith(falha);
    }
}

TPaginaListaWeb PaginaListaWeb(const TAbaProgramacoesWeb& A, const QString& campoLinhas, const QString& campoPagina,
                               int tamanho)
{
    TPaginaListaWeb p;
    p.Linhas = A.Indice(campoLinhas, 1, tamanho);
    const int pagina = A.Indice(campoPagina, 0, tamanho);
    // The page's start must lie inside the list; the product is taken in qint64. With tamanho 100
    // and Linhas 30, page 3 starts at 90; page 4 (90+30=120 ≥ 100) is refused as "Página fora da
    // lista: 5".
    if (qint64(pagina) * p.Linhas >= tamanho)
        throw VekError(QStringLiteral("Página fora da lista: %1").arg(pagina + 1));
    p.Inicio = pagina * p.Linhas;
    return p;
}

TAmbienteProgramacoesWeb AmbienteProgramacoesPrograma()
{
    return {PabxVivo(), ProgramacoesEdicao,
            [](QString& motivo) { return EnviaProgramacoesWeb(motivo); },
            [] {
                // The editor is refreshed only when the hook is set.
                if (GanchosProgramacao.MostraProgramacoes)
                    GanchosProgramacao.MostraProgramacoes();
            }};
}

void ProcessaProgramacoesWeb(TRequisicaoWeb& r, const TAmbienteProgramacoesWeb& amb)
{
    QStringList linhas;
    TMensagensRequisicaoWeb mensagens;
    try {
        const QString acao = r.Itens.Valor(QStringLiteral("ACAO"));
        const TAbaWeb* aba = abaWeb(r.Itens.Valor(QStringLiteral("GUIA")));
        TFilaProgramacoesWeb fila(r.Usuario);
        TContextoComandos c{amb.Pabx, amb.Edicao, fila};
        TAbaProgramacoesWeb A(r.Itens, linhas, c,
                              r.Usuario && VerificaPermissao(DireitoProgramacao, AcaoAlterar, r.Usuario));
        const bool muda = acao == QLatin1String("SALVAR") || acao == QLatin1String("ENVIAR");
        if (aba && acao == QLatin1String("ATUALIZAR"))
            aba->Atualiza(A);
        else if (aba && acao == QLatin1String("SALVAR"))
            aba->Salva(A);
        else if (aba && acao == QLatin1String("ENVIAR"))
            enviaAbaWeb(*aba, A, amb, mensagens);
        // This line is reached only when the action did not throw, so a failed SALVAR or ENVIAR
        // leaves the editor untouched.
        if (aba && muda && amb.AtualizaEditor)
            amb.AtualizaEditor();
        // An unknown ACAO or tab still answers, with an empty script.
        r.Resposta = r.Modelos->PaginaScript(linhas);
    } catch (...) {
        // Any error, including the tab's own prefixed ones, gets this prefix in front.
        rethrowWith(QStringLiteral("Erro nas programações.\r\n\r\nErro: "));
    }
}
