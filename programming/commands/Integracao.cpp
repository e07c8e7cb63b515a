/*
 * Generates and checks IoT keys and builds the Situator network packets, all under code 11 with a
 * subcode. IP and port go as text parameters, while token and account/zone are raw packets whose
 * texts Campo encodes. Each builder copies what it queued into the live record. The Altera
 * functions parse a field's text, store a changed value in the working copy and call its builder
 * with the web flag off.
 */
#include "programming/commands/Integracao.h"

#include "platform/VekError.h"
#include "pbx/Codificacao.h"
#include "platform/ErrorGuard.h"
#include "pbx/Pacote.h"

#include <QRandomGenerator>

using namespace Comandos;

QString GeraChaveIoT(int Tamanho)
{
    static const char Alfabeto[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString chave;
    chave.reserve(std::max(Tamanho, 0));
    QRandomGenerator* fonte = QRandomGenerator::system();
    for (int i = 0; i < Tamanho; ++i)
        chave += QLatin1Char(Alfabeto[fonte->bounded(62)]);
    return chave;
}

bool ChaveIoTValida(const QString& Chave)
{
    // An empty key or one of exactly 16 characters is accepted.
    return Chave.isEmpty() || Chave.size() == 16;
}

QChar FiltraTeclaChaveIoT(QChar Tecla)
{
    // Control characters below 32, such as backspace, pass so that editing keys still work;
    // lowercase letters and punctuation become a null QChar.
    const bool passa = Tecla.unicode() < 32 || (Tecla >= QLatin1Char('0') && Tecla <= QLatin1Char('9')) ||
                       (Tecla >= QLatin1Char('A') && Tecla <= QLatin1Char('Z'));
    return passa ? Tecla : QChar();
}

std::array<quint8, 4> LeIPSituator(const QString& Mascara)
{
    std::array<quint8, 4> ip{};
    for (int k = 0; k < 4; ++k) {
        // The groups sit at offsets 0, 4, 8 and 12, three characters each: "192.168.  1. 10" gives
        // 192, 168, 1 and 10.
        const QString grupo = Mascara.mid(4 * k, 3).trimmed();
        bool ok = false;
        const int n = grupo.toInt(&ok);
        if (!ok)
            throw VekError(QStringLiteral("'%1' não é um número válido").arg(grupo));
        // An octet out of range is refused rather than sent as another address.
        if (n < 0 || n > 255)
            throw VekError(QStringLiteral("O valor %1 está fora da faixa 0 a 255.").arg(n));
        ip[k] = static_cast<quint8>(n);
    }
    return ip;
}

namespace {
// Texts of the raw packets: Windows-1252, cut or padded with zeros to their
// room. A byte 0xFF would end the packet early, so it is refused.
QByteArray Campo(const QString& Texto, int Tamanho, const QString& Nome, bool Cortar)
{
    const QByteArray bytes = ParaWindows1252(Texto);
    // A round trip that changes the text means a character Windows-1252 lacks.
    if (DeWindows1252(bytes) != Texto || bytes.contains('\xFF'))
        throw VekError(Nome + QStringLiteral(" contém caracteres que o PABX não aceita."));
    if (!Cortar && bytes.size() > Tamanho)
        throw VekError(Nome + QStringLiteral(" tem mais de %1 caracteres e não cabe na programação.").arg(Tamanho));
    // With a room of 4, "abcdef" is cut to "abcd" when cutting is allowed, and "ab" becomes "ab"
    // plus two zero bytes.
    QByteArray campo = bytes.left(Tamanho);
    campo.append(QByteArray(Tamanho - campo.size(), '\0'));
    return campo;
}
}

void EfeProgSituatorIP(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação de IP do Situator.\r\nErro: "), [&] {
        QString p = QStringLiteral("02");
        for (quint8 o : C.Edicao.Rede.fbIPSituator)
            p += QStringLiteral("%1").arg(o, 3, 10, QLatin1Char('0'));
        C.Armazena(11, p, QStringLiteral("Alteração IP Situator. Alterado para:") + p, Web);
        // The live record takes the address once it is queued.
        C.Vivo().Rede.fbIPSituator = C.Edicao.Rede.fbIPSituator;
    });
}

void EfeProgSituatorPorta(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação da Porta do Situator.\r\nErro: "), [&] {
        // Subcode 01 followed by the unpadded port: 8080 gives "018080".
        const QString p = QStringLiteral("01") + QString::number(C.Edicao.Rede.fwPortaSituator);
        C.Armazena(11, p, QStringLiteral("Alteração da Porta TCP alterada para:") + p, Web);
        C.Vivo().Rede.fwPortaSituator = C.Edicao.Rede.fwPortaSituator;
    });
}

void EfeProgSituatorToken(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação Token Situator.\r\nErro: "), [&] {
        QByteArray p;
        // The raw packet starts with 0x0B (11, the same code) and subcode 0x03; the token is too
        // long to be cut, so it throws instead.
        p.append(char(0x0B)).append(char(0x03));
        p.append(Campo(C.Edicao.Rede.TokenSituator, Situator::TamanhoToken, QStringLiteral("O token do Situator"),
                       false));
        p.append(char(Pacote::FimPacote));
        C.ArmazenaPacote(11, p, QStringLiteral("Alteração de Login no Situator."), Web);
        C.Vivo().Rede.TokenSituator = C.Edicao.Rede.TokenSituator;
    });
}

void EfeProgSituatorContaZona(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação Conta/Zona Situator.\r\nErro: "), [&] {
        QByteArray p;
        p.append(char(0x0B)).append(char(0x04));
        p.append(Campo(C.Edicao.Rede.ContaSituator, Situator::TamanhoConta, QStringLiteral("A conta do Situator"),
                       true));
        // Account and zone are each cut or padded to their own room.
        p.append(Campo(C.Edicao.Rede.ZonaSituator, Situator::TamanhoZona, QStringLiteral("A zona do Situator"), true));
        p.append(char(Pacote::FimPacote));
        C.ArmazenaPacote(11, p, QStringLiteral("Alteração de Conta/Zona no Situator."), Web);
        C.Vivo().Rede.ContaSituator = C.Edicao.Rede.ContaSituator;
        C.Vivo().Rede.ZonaSituator = C.Edicao.Rede.ZonaSituator;
    });
}

QString AlteraIPSituator(TContextoComandos& C, const QString& Mascara)
{
    QString texto;
    guard(QStringLiteral("Erro no campo IP#13#10"), [&] {
        const std::array<quint8, 4> ip = LeIPSituator(Mascara);
        texto = QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
        // Only a different address is stored and queued; the dotted text comes back either way,
        // and it stays empty when the mask is unreadable.
        if (ip != C.Edicao.Rede.fbIPSituator) {
            C.Edicao.Rede.fbIPSituator = ip;
            EfeProgSituatorIP(C, 0);
        }
    });
    return texto;
}

bool AlteraPortaSituator(TContextoComandos& C, const QString& Texto)
{
    bool alterada = false;
    guard(QStringLiteral("Erro no campo porta Situator.#13#10"), [&] {
        bool ok = false;
        // Reading a 64-bit number lets a value such as 70000 parse, so the range test can refuse
        // it quietly.
        const qint64 porta = Texto.trimmed().toLongLong(&ok);
        if (!ok)
            throw VekError(QStringLiteral("'%1' não é um número válido").arg(Texto));
        // An out-of-range or unchanged port answers false without a message.
        if (porta < 0 || porta > 65535 || porta == C.Edicao.Rede.fwPortaSituator)
            return;
        C.Edicao.Rede.fwPortaSituator = static_cast<quint16>(porta);
        EfeProgSituatorPorta(C, 0);
        alterada = true;
    });
    return alterada;
}

namespace {
bool AlteraTexto(TContextoComandos& C, QString TRRede::*Campo, const QString& Texto, const char* Falha,
                 void (*Construtor)(TContextoComandos&, quint8), void (*Confere)(const QString&) = nullptr)
{
    bool alterado = false;
    guard(QString::fromUtf8(Falha), [&] {
        // Unchanged text answers false and queues nothing.
        if (Texto == C.Edicao.Rede.*Campo)
            return;
        // A text the packet cannot carry never reaches the working copy.
        if (Confere)
            Confere(Texto);
        // The working copy is written before the builder runs, because the builder reads it.
        C.Edicao.Rede.*Campo = Texto;
        Construtor(C, 0);
        alterado = true;
    });
    return alterado;
}
}

bool AlteraTokenSituator(TContextoComandos& C, const QString& Texto)
{
    return AlteraTexto(C, &TRRede::TokenSituator, Texto, "Erro no campo Token#13#10", EfeProgSituatorToken,
                       [](const QString& t) {
                           // Campo is called only for its checks and its result is dropped.
                           // Account and zone have no check and are cut to size by their builder.
                           Campo(t, Situator::TamanhoToken, QStringLiteral("O token do Situator"), false);
                       });
}

bool AlteraContaSituator(TContextoComandos& C, const QString& Texto)
{
    return AlteraTexto(C, &TRRede::ContaSituator, Texto, "Erro no campo Conta#13#10", EfeProgSituatorContaZona);
}

bool AlteraZonaSituator(TContextoComandos& C, const QString& Texto)
{
    return AlteraTexto(C, &TRRede::ZonaSituator, Texto, "Erro no campo Zona#13#10", EfeProgSituatorContaZona);
}
