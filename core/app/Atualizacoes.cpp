/*
 * Checks a web page for a newer program release and offers to open its download link. Verifica,
 * run by the single-shot Timer after Agenda or called directly, downloads the main address and, on
 * failure, the alternate one; a good page is cached on disk, split into lines and parsed by
 * section, and the outcome is shown through Mensagens. Every address taken from the page or the
 * ATUALIZACOES table must use https and a host already configured in the parameters. The table
 * keeps the date of the last release opened and the addresses; it is read at construction and
 * rewritten when created and after the user accepts a download.
 */
#include "Atualizacoes.h"

#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

const QDate TAtualizacoes::DataVersaoInicial = QDate(2019, 5, 22);
const QString TAtualizacoes::TextoConectando = QStringLiteral("Conectando com servidor de atualização");

namespace {
const QString ValorEndereco = QStringLiteral("EnderecoAtualizacoes");
const QString ValorAlternativo = QStringLiteral("EnderecoAlternativoAtualizacoes");
const QString SecaoVersao = QStringLiteral("[ATUALIZACAO_VEK]");
const QString SecaoEnderecos = QStringLiteral("[LINK_ATUALIZACOES]");
} // namespace

TAtualizacoes::TAtualizacoes(QObject* parent) : QObject(parent)
{
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, &TAtualizacoes::Verifica);
    // The configured addresses are the hosts LinkPermitido accepts; addresses from the table or
    // the page can later replace EnderecoPagina and EnderecoAlternativo, but never these.
    if (Vek) {
        Vek->LeParametroTexto(ValorEndereco, configuradoPagina_);
        Vek->LeParametroTexto(ValorAlternativo, configuradoAlternativo_);
    }
    configuradoPagina_ = configuradoPagina_.trimmed();
    configuradoAlternativo_ = configuradoAlternativo_.trimmed();
    EnderecoPagina = configuradoPagina_;
    EnderecoAlternativo = configuradoAlternativo_;
    Link = EnderecoPagina;
    // Must come after the defaults above, since rows in the table override them.
    LeBanco();
}

TAtualizacoes::~TAtualizacoes() = default;

QString TAtualizacoes::PastaCache()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString pasta = base + QStringLiteral("/Norlit/Vek/");
    QDir().mkpath(pasta);
    return pasta;
}

QString TAtualizacoes::NomeHost(const QString& Endereco)
{
    QString host = Endereco;
    for (const QString& esquema : {QStringLiteral("https://"), QStringLiteral("http://")}) {
        if (host.startsWith(esquema, Qt::CaseInsensitive)) {
            host = host.mid(esquema.size());
            break;
        }
    }
    const qsizetype barra = host.indexOf(QLatin1Char('/'));
    return barra >= 0 ? host.left(barra) : host;
}

QString TAtualizacoes::EnderecoHistorico(const QString& EnderecoPagina)
{
    const qsizetype i = EnderecoPagina.indexOf(QStringLiteral("atualizacoes"));
    if (i < 0)
        return QStringLiteral("historicovek.htm");
    return EnderecoPagina.left(i) + QStringLiteral("historicovek.htm");
}

QString TAtualizacoes::ValidaEndereco(const QString& Endereco)
{
    const QUrl url(Endereco, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return QStringLiteral("O endereço \"%1\" não é um endereço https válido.").arg(Endereco);
    // An empty text means the address is valid; anything else is the message to show.
    return {};
}

bool TAtualizacoes::LinkPermitido(const QString& Endereco) const
{
    if (!ValidaEndereco(Endereco).isEmpty())
        return false;
    const QString host = QUrl(Endereco).host();
    // Only hosts of the configured addresses count, so a page or table row can point only at hosts
    // the parameters already name; the path may differ.
    for (const QString& configurado : {configuradoPagina_, configuradoAlternativo_})
        if (!configurado.isEmpty() && QUrl(configurado).host().compare(host, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TAtualizacoes::Agenda(int Intervalo, bool avisar)
{
    // Avisar decides whether a check that finds nothing says so; start restarts a pending timer
    // with the new interval.
    Avisar = avisar;
    Timer.setInterval(Intervalo);
    Timer.start();
}

void TAtualizacoes::espera(const QString& texto)
{
    if (MostraEspera)
        MostraEspera(texto);
}

void TAtualizacoes::fechaEspera()
{
    if (FechaEspera)
        FechaEspera();
}

// Download ----------------------------------------------------------------------

void TAtualizacoes::Verifica()
{
    Timer.stop();
    // A check still waiting for a reply or an answer is not started again.
    if (verificando_)
        return;
    if (configuradoPagina_.isEmpty() && configuradoAlternativo_.isEmpty()) {
        // With no address configured nothing is fetched, but listeners still get the completion
        // signal.
        emit VerificacaoConcluida();
        return;
    }
    verificando_ = true;
    espera(TextoConectando);
    Pagina.clear();
    baixa(0);
}

void TAtualizacoes::baixa(int indice)
{
    const QString endereco = indice == 0 ? EnderecoPagina : EnderecoAlternativo;
    // Index 0 is the main address and 1 the alternate; a missing or non-https main address skips
    // straight to the alternate, and only the alternate's problem is shown.
    const QString problema = endereco.isEmpty() ? QStringLiteral("Nenhum endereço de atualizações configurado.")
                                                : ValidaEndereco(endereco);
    if (!problema.isEmpty()) {
        if (indice == 0)
            baixa(1);
        else
            falhaDownload(problema);
        return;
    }
    QNetworkRequest pedido{QUrl(endereco)};
    pedido.setSslConfiguration(Ssl);
    pedido.setTransferTimeout(TempoLimite);
    // Redirects are followed only within the same origin, so the page cannot end up being fetched
    // from another host.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* resposta = rede_.get(pedido);
    connect(resposta, &QNetworkReply::finished, this, [this, resposta, indice] { baixou(resposta, indice); });
}

void TAtualizacoes::baixou(QNetworkReply* resposta, int indice)
{
    // The reply is inside its own finished signal, so it is deleted later instead of now.
    resposta->deleteLater();
    QString erro;
    const int estado = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (resposta->error() != QNetworkReply::NoError)
        erro = resposta->errorString();
    else if (estado != 200)
        erro = QStringLiteral("O servidor respondeu %1.").arg(estado);
    if (erro.isEmpty()) {
        const QByteArray conteudo = resposta->readAll();
        // Splits on LF with an optional CR before it, so pages with either line ending give the
        // same lines.
        Pagina = QString::fromUtf8(conteudo).split(QRegularExpression(QStringLiteral("\r?\n")));
        const QString pasta = PastaCache();
        if (indice == 1)
            QFile::remove(pasta + QStringLiteral("atualizacoes.htm"));
        // The same text is saved under both names; a file that cannot be opened is passed over
        // without a message.
        for (const QString& nome : {QStringLiteral("atualizacoes.htm"), QStringLiteral("atualizatmp.htm")}) {
            QSaveFile arquivo(pasta + nome);
            if (arquivo.open(QIODevice::WriteOnly)) {
                arquivo.write(conteudo);
                arquivo.commit();
            }
        }
        fechaEspera();
        analisa();
        return;
    }
    // Any failure of the main address, whether a network error or a status other than 200, tries
    // the alternate; the alternate's failure is what the user sees.
    if (indice == 0) {
        baixa(1);
        return;
    }
    falhaDownload(erro);
}

void TAtualizacoes::falhaDownload(const QString& erro)
{
    fechaEspera();
    Pagina.clear();
    const MsgButton r = Mensagens().ask(
        QStringLiteral("Não foi possivel verificar as atualizações. Para alterar essa opção clique\r\nno menu "
                       "Configuração >> Opções >> Verificar atualizações via Internet.\r\rDeseja verificar novamente na "
                       "próxima vez que o VEK iniciar?\r\nErro: ")
            + erro,
        MsgKind::Error, MsgButton::Yes | MsgButton::No);
    if (Vek) {
        // Answering No turns the check off in the saved settings; Yes keeps it on.
        Vek->VerificarAtualizacoes = r == MsgButton::Yes;
        Vek->SalvaConfiguracoes();
    }
    verificando_ = false;
    emit VerificacaoConcluida();
}

void TAtualizacoes::analisa()
{
    bool nova = false;
    // A page that guard reports as broken leaves nova false, so the code goes on as if no release
    // were found.
    guard(QStringLiteral("Não foi possivel verificar as atualizações.\r\nErro: "), [&] { nova = TemAtualizacao(); });
    if (nova) {
        // The page's address section is applied only when a newer release is found.
        LeEnderecos();
        const MsgButton r =
            Mensagens().ask(QStringLiteral("Existem atualizações disponíveis.\r\r") + Descricao + QStringLiteral("\r\r")
                                + QStringLiteral("Deseja baixar?"),
                            MsgKind::Information, MsgButton::Yes | MsgButton::No);
        if (r == MsgButton::Yes) {
            // AbreLink moves DataVersao up only when the browser opened, and GravaBanco then
            // stores whichever date resulted.
            AbreLink();
            GravaBanco();
        }
    } else if (Avisar) {
        Mensagens().inform(QStringLiteral("Nenhuma atualização disponível."));
    }
    verificando_ = false;
    emit VerificacaoConcluida();
}

// Page ----------------------------------------------------------------------------

QString TAtualizacoes::valorLinha(int linha) const
{
    const QString& texto = Pagina.at(linha);
    const qsizetype igual = texto.indexOf(QLatin1Char('='));
    return (igual >= 0 ? texto.mid(igual + 1) : texto).trimmed();
}

bool TAtualizacoes::TemAtualizacao()
{
    int secao = -1;
    for (int i = 0; i < Pagina.size(); ++i)
        if (Pagina.at(i).trimmed() == SecaoVersao) {
            secao = i;
            break;
        }
    if (secao < 0)
        return false;
    // The section line needs three lines after it: link, date and description. With the section at
    // index 4, a page of seven lines (indexes 0 to 6) fails, since index 7 is missing.
    if (secao + 3 >= Pagina.size())
        throw VekError(QStringLiteral("A página de atualizações está incompleta."));
    const QString link = valorLinha(secao + 1);
    const QString textoData = valorLinha(secao + 2);
    const QDate data = QDate::fromString(textoData, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        throw VekError(QStringLiteral("'%1' não é uma data válida.").arg(textoData));
    if (!LinkPermitido(link))
        throw VekError(QStringLiteral("O endereço de download \"%1\" não é permitido.").arg(link));
    // Link, DataDisponivel and Descricao change only after both the date and the link pass, so a
    // rejected page leaves them as they were.
    Link = link;
    DataDisponivel = data;
    Descricao = valorLinha(secao + 3);
    // Only a strictly later date counts; the same date is no update.
    return DataVersao < DataDisponivel;
}

void TAtualizacoes::LeEnderecos()
{
    for (int i = 0; i + 2 < Pagina.size(); ++i) {
        if (Pagina.at(i).trimmed() != SecaoEnderecos)
            continue;
        const QString pagina = valorLinha(i + 1);
        const QString alternativo = valorLinha(i + 2);
        // Both addresses must pass or neither is taken; only the first such section is read.
        if (LinkPermitido(pagina) && LinkPermitido(alternativo)) {
            EnderecoPagina = pagina;
            EnderecoAlternativo = alternativo;
        }
        return;
    }
}

void TAtualizacoes::AbreLink()
{
    guard(QStringLiteral("Erro ao abrir o endereço de download.\r\nErro: "), [this] {
        // Checked again here because Link can also come from the VEK row read in LeBanco, which is
        // taken without this check.
        if (!LinkPermitido(Link))
            throw VekError(QStringLiteral("O endereço de download \"%1\" não é permitido.").arg(Link));
        if (!AbreUrl || !AbreUrl(QUrl(Link)))
            throw VekError(QStringLiteral("Não foi possível abrir \"%1\" no navegador.").arg(Link));
        if (DataDisponivel.isValid())
            DataVersao = DataDisponivel;
    });
}

void TAtualizacoes::TestaConexao()
{
    espera(TextoConectando);
    const QString problema = ValidaEndereco(EnderecoPagina);
    if (!problema.isEmpty()) {
        fechaEspera();
        Mensagens().error(QStringLiteral("Rede indisponível, verifique suas conexões.\r\nO seguinte erro ocorreu ao criar a "
                                         "conexão.\r\rErro: ")
                          + problema);
        emit TesteConcluido(false);
        return;
    }
    // Only the main address is tested, with a HEAD request that fetches no page body.
    QNetworkRequest pedido{QUrl(EnderecoPagina)};
    pedido.setSslConfiguration(Ssl);
    pedido.setTransferTimeout(TempoLimite);
    QNetworkReply* resposta = rede_.head(pedido);
    connect(resposta, &QNetworkReply::finished, this, [this, resposta] {
        resposta->deleteLater();
        fechaEspera();
        // A 404 still shows the server answered, so it counts as a working connection.
        if (resposta->error() != QNetworkReply::NoError
            && resposta->error() != QNetworkReply::ContentNotFoundError) {
            Mensagens().error(QStringLiteral("Rede indisponível, verifique suas conexões.\r\nO seguinte erro ocorreu ao "
                                             "criar a conexão.\r\rErro: ")
                              + resposta->errorString());
            emit TesteConcluido(false);
            return;
        }
        Mensagens().inform(QStringLiteral("Conexão realizada com sucesso.\r\rCaso não consiga baixar as atualizações,\r\n"
                                          "aguarde algumas horas e tente novamente."));
        emit TesteConcluido(true);
    });
}

// Table ---------------------------------------------------------------------------

void TAtualizacoes::LeBanco()
{
    if (!BancoAberto())
        return;
    bool existe = false;
    guard(QStringLiteral("Erro ao ler as atualizações.\r\nErro: "), [&] {
        existe = TabelaExiste(QStringLiteral("ATUALIZACOES"));
        if (!existe) {
            TAtualizaEsquema esquema(QStringLiteral("ATUALIZACOES"));
            esquema.criaTabela(QStringLiteral("ATUALIZACOES"),
                               QStringLiteral("TIPO CHAR(50), DATA DATE, LINK CHAR(255), PRIMARY KEY(TIPO)"));
            esquema.conclui();
            return;
        }
        TXQuery q(QStringLiteral("SELECT TIPO, DATA, LINK FROM ATUALIZACOES"));
        q.open();
        while (!q.eof()) {
            // CHAR columns can come back padded with blanks, hence the trimming before comparing.
            const QString tipo = q.field(QStringLiteral("TIPO")).asString().trimmed();
            const QString link = q.field(QStringLiteral("LINK")).asString().trimmed();
            // Rows are matched by TIPO: the VEK row gives the last date and link, and the two
            // address rows replace the configured addresses only when LinkPermitido accepts them.
            if (tipo == QStringLiteral("VEK")) {
                const QDate data = q.field(QStringLiteral("DATA")).asDate();
                if (data.isValid())
                    DataVersao = data;
                Link = link;
            } else if (tipo == QStringLiteral("END_ALTERNATIVO") && LinkPermitido(link)) {
                EnderecoAlternativo = link;
            } else if (tipo == QStringLiteral("END_ATUALIZACOES") && LinkPermitido(link)) {
                EnderecoPagina = link;
            }
            q.next();
        }
    });
    // A table just created gets its rows right away, holding the current date and addresses.
    if (!existe)
        GravaBanco();
}

void TAtualizacoes::GravaBanco()
{
    if (!BancoAberto())
        return;
    guard(QStringLiteral("Problemas aos salvar informações (data e versão) das atualizações.\r\nErro: "), [this] {
        Transaction t;
        // The table is emptied and all three rows are written again inside one transaction,
        // committed only after the last insert.
        TXQuery(QStringLiteral("DELETE FROM ATUALIZACOES")).exec();
        TXQuery vek(QStringLiteral("INSERT INTO ATUALIZACOES(TIPO, DATA, LINK) VALUES (:tipo, :data, :link)"));
        vek.bind(QStringLiteral("tipo"), QStringLiteral("VEK"));
        vek.bind(QStringLiteral("data"), DataVersao);
        // Links are cut to 255 characters to fit the CHAR(255) column.
        vek.bind(QStringLiteral("link"), Link.left(255));
        vek.exec();
        TXQuery endereco(QStringLiteral("INSERT INTO ATUALIZACOES(TIPO, LINK) VALUES (:tipo, :link)"));
        endereco.bind(QStringLiteral("tipo"), QStringLiteral("END_ALTERNATIVO"));
        endereco.bind(QStringLiteral("link"), EnderecoAlternativo.left(255));
        endereco.exec();
        // The same insert is bound again for the second address row.
        endereco.bind(QStringLiteral("tipo"), QStringLiteral("END_ATUALIZACOES"));
        endereco.bind(QStringLiteral("link"), EnderecoPagina.left(255));
        endereco.exec();
        t.commit();
    });
}
