/*
 * Turns the login brake's state (failure records per name, last logons per own address) into a
 * line text and back, refusing the whole text if any line is bad. Grava writes what Texto builds
 * through TGravacaoArquivo; Carrega checks the file's existence and size, then hands its bytes to
 * Le. Any failure to read gives an empty state and a log line, never a partial one.
 */
#include "web/ArquivoFreioLogin.h"
#include "pbx/GravacaoArquivo.h"

#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFreioLogin, "vek.web.freio")

namespace {

const QByteArray kCabecalhoFreio = "VEK-FREIO 1";

QByteArray codificaNome(const QString& login)
{
    // Percent-encoding leaves no space or newline in a name, so Le can split lines on '\n' and
    // fields on ' ' without ambiguity.
    return login.toUtf8().toPercentEncoding();
}

bool leTempo(const QByteArray& texto, qint64& valor)
{
    bool ok = false;
    valor = texto.toLongLong(&ok);
    // toLongLong fails on empty or non-numeric text; negative times are refused too.
    return ok && valor >= 0;
}

// A name as the brake keys it: not empty, no longer than it cuts them (in
// upper case a character may become two).
bool leNome(const QByteArray& texto, QString& login)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(texto);
    login = QString::fromUtf8(bytes);
    // The round trip refuses bytes that are not valid UTF-8: fromUtf8 would replace them, and
    // re-encoding would then differ from the bytes read.
    return !login.isEmpty() && login.size() <= 256 && login.toUtf8() == bytes;
}

} // namespace

QByteArray TArquivoFreioLogin::Texto(const TEstadoFreioLogin& e)
{
    QByteArray t = kCabecalhoFreio + '\n';
    for (const TEstadoFreioLogin::Nome& n : e.Nomes)
        t += "n " + QByteArray::number(n.Falhas) + ' ' + QByteArray::number(n.Desde) + ' '
             + QByteArray::number(n.LiberadoEm) + ' ' + codificaNome(n.Login) + '\n';
    for (const TEstadoFreioLogin::Proprio& p : e.Proprios)
        t += "p " + QByteArray::number(p.Em) + ' ' + p.Endereco.toLatin1() + ' ' + codificaNome(p.Login) + '\n';
    return t;
}

bool TArquivoFreioLogin::Le(const QByteArray& texto, TEstadoFreioLogin& e, QString& motivo)
{
    // Cleared first and again by falha, so a damaged text never leaves records read before the bad
    // line.
    e = {};
    const auto falha = [&](const QString& porque) {
        e = {};
        motivo = porque;
        return false;
    };
    if (texto.size() > TamanhoMaximo)
        return falha(QStringLiteral("maior que %1 bytes").arg(TamanhoMaximo));
    // A text ending in '\n' splits with an empty last element: "VEK-FREIO 1\n" gives the header
    // and "", which is a valid state with no records.
    QList<QByteArray> linhas = texto.split('\n');
    if (linhas.isEmpty() || linhas.front() != kCabecalhoFreio)
        return falha(QStringLiteral("não começa por \"%1\"").arg(QLatin1String(kCabecalhoFreio)));
    // The writer ends every line: what follows the last end is no line.
    if (!linhas.back().isEmpty())
        return falha(QStringLiteral("a última linha está incompleta"));
    linhas.removeLast();
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QList<QByteArray> c = linhas[i].split(' ');
        // i counts from 0 at the header, so i + 1 is the line's number in the file.
        const QString linha = QStringLiteral("linha %1 ilegível").arg(i + 1);
        // split always gives at least one element, so c[0] exists even for an empty line, which
        // then fails as unreadable.
        if (c[0] == "n" && c.size() == 5) {
            TEstadoFreioLogin::Nome n;
            bool falhas = false;
            n.Falhas = c[1].toInt(&falhas);
            if (!falhas || n.Falhas <= 0 || !leTempo(c[2], n.Desde) || !leTempo(c[3], n.LiberadoEm)
                || !leNome(c[4], n.Login) || e.Nomes.size() >= TFreioLogin::Maximo)
                return falha(linha);
            e.Nomes.append(n);
        } else if (c[0] == "p" && c.size() == 4) {
            TEstadoFreioLogin::Proprio p;
            p.Endereco = QString::fromLatin1(c[2]);
            if (!leTempo(c[1], p.Em) || QHostAddress(p.Endereco).isNull() || !leNome(c[3], p.Login)
                || e.Proprios.size() >= TFreioLogin::MaximoPropriosTotal)
                return falha(linha);
            e.Proprios.append(p);
        } else {
            return falha(linha);
        }
    }
    return true;
}

QString TArquivoFreioLogin::Grava(const QString& arquivo, const TEstadoFreioLogin& e)
{
    const QString erro = TGravacaoArquivo::Grava(arquivo, Texto(e));
    if (!erro.isEmpty())
        qCWarning(lcFreioLogin).noquote()
            << QStringLiteral("O freio do login web não pôde ser gravado em %1: %2").arg(arquivo, erro);
    return erro;
}

TEstadoFreioLogin TArquivoFreioLogin::Carrega(const QString& arquivo)
{
    TEstadoFreioLogin e;
    QFile f(arquivo);
    if (!f.exists()) {
        qCInfo(lcFreioLogin).noquote()
            << QStringLiteral("O freio do login web começa vazio: %1 não existe.").arg(arquivo);
        return e;
    }
    QString motivo;
    if (!f.open(QIODevice::ReadOnly))
        motivo = f.errorString();
    else if (f.size() > TamanhoMaximo)
        motivo = QStringLiteral("maior que %1 bytes").arg(TamanhoMaximo);
    else
        Le(f.readAll(), e, motivo);
    if (!motivo.isEmpty())
        qCWarning(lcFreioLogin).noquote()
            << QStringLiteral("O freio do login web começa vazio: %1 está danificado (%2).").arg(arquivo, motivo);
    return e;
}
