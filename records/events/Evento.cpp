/*
 * Turns event frames and stored tickets from the PBX into TEvento values, and names and classifies
 * the event kinds. DecodificaEvento maps the event character and the frame's packed digits to TIPO
 * and NUMERO. DecodificaEventoTerminal and DecodificaBilheteEvento read the extension words around
 * those digits and reject indices no PBX of the family has. Live frames get their logical names
 * from a callback, while tickets carry them in the frame. DigitosQuadro supplies the digits and
 * stops before the checksum. TextoContatoAcesso and TextoEstadoEvento turn decoded fields into
 * text for display.
 */
#include "records/events/Evento.h"
#include "core/link/Buffer.h"
#include "core/users/ListaUsuarios.h"
#include "core/util/Util.h"
#include "pbx/Programacoes.h"

const QStringList NomesTiposEvento = {
    QStringLiteral("Ponto(Entrada)"), QStringLiteral("Ponto(Saída)"), QStringLiteral("Ronda"),
    QStringLiteral("Acesso"), QStringLiteral("Consumo"), QStringLiteral("Alerta"),
    QStringLiteral("Alarme"), QStringLiteral("Acesso c/ Senha"), QStringLiteral("Senha/RFID"),
    QStringLiteral("Discagem"), QStringLiteral("Acesso Porteiro"), QStringLiteral("Porta"),
    QStringLiteral("Nenhum"),
};

QString NomeTipoEvento(int Tipo)
{
    // Kinds outside the 13 names, negative ones included, give an empty name.
    return Tipo >= 0 && Tipo < NomesTiposEvento.size() ? NomesTiposEvento[Tipo] : QString();
}

bool EhEventoAcesso(int Tipo)
{
    return Tipo == TipoEvento::Acesso || Tipo == TipoEvento::AcessoSenha || Tipo == TipoEvento::SenhaRFID
        || Tipo == TipoEvento::AcessoPorteiro;
}

bool EventoTemFoto(int Tipo)
{
    return Tipo == TipoEvento::Acesso || Tipo == TipoEvento::AcessoSenha || Tipo == TipoEvento::SenhaRFID;
}

void TEvento::IdentificaUsuario()
{
    // Binds the template to the global user list. With no list loaded, no typed code counts as
    // existing and no extension has a user, so a punch keeps the typed code, or -1 when nothing
    // was typed.
    IdentificaUsuario([](qint32 codigo) { return ListaUsuarios && ListaUsuarios->LocalizaCodigo(codigo); },
                      [](quint16 ramal) -> std::optional<qint32> {
                          if (ListaUsuarios)
                              if (const TUsuario* u = ListaUsuarios->LocalizaRamal(ramal))
                                  return u->Codigo;
                          return std::nullopt;
                      });
}

void DecodificaEvento(QChar c, const QString& Curtos, const QString& Longos, bool SalvarDiscagem, TEvento& e)
{
    // The first short digit is dropped for the kinds that keep the rest as NUMERO: Curtos "3123"
    // gives NUMERO "123".
    const QString cauda = Curtos.mid(1);
    switch (c.unicode()) {
    case '=': e.TIPO = TipoEvento::PontoEntrada; e.NUMERO = cauda; break;
    case '>': e.TIPO = TipoEvento::PontoSaida; e.NUMERO = cauda; break;
    case '?': e.TIPO = TipoEvento::Ronda; e.NUMERO = cauda; break;
    case 'A': e.TIPO = TipoEvento::Consumo; e.NUMERO = cauda; break;
    case 'F': e.TIPO = TipoEvento::AcessoPorteiro; e.NUMERO = cauda; break;
    case '@':
        // Short digits starting with "**" mark a password access, stored with state "1", which
        // TextoEstadoEvento shows as "Correto".
        if (Curtos.size() >= 2 && Curtos.startsWith(QStringLiteral("**"))) {
            e.TIPO = TipoEvento::AcessoSenha;
            e.NUMERO = QStringLiteral("1");
        } else {
            e.TIPO = TipoEvento::Acesso;
            e.NUMERO = cauda;
        }
        break;
    case 'W': {
        e.TIPO = TipoEvento::Acesso;
        // The tag is the second piece when the digits are split at '#'. A piece that does not
        // parse gives RFID 0, and NUMERO stays empty for this kind.
        if (Curtos.contains(u'#')) {
            QStringList pecas;
            SeparaTexto(Curtos, u'#', pecas);
            if (pecas.size() >= 2) {
                bool ok = false;
                const qint32 tag = pecas[1].toInt(&ok);
                e.RFID = ok ? tag : 0;
            }
        }
        e.NUMERO.clear();
        break;
    }
    case 'X':
        e.TIPO = TipoEvento::Porta;
        // A second digit of '1' means the door is open; anything else, or a missing digit, means
        // closed.
        e.NUMERO = Curtos.size() >= 2 && Curtos[1] == u'1' ? QStringLiteral("Aberta") : QStringLiteral("Fechada");
        break;
    case '0':
        e.TIPO = TipoEvento::Alerta;
        e.NUMERO = Curtos.startsWith(u'0') ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case 'D':
        e.TIPO = TipoEvento::Alarme;
        e.NUMERO = Curtos.startsWith(u'3') ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case 'E':
        e.TIPO = TipoEvento::AcessoSenha;
        e.NUMERO = QStringLiteral("0");
        break;
    // Any other character is a dialling record, kept with the long digits only when SalvarDiscagem
    // is set. Otherwise the kind Nenhum tells the callers to drop the frame.
    default:
        if (SalvarDiscagem) {
            e.TIPO = TipoEvento::Discagem;
            e.NUMERO = Longos;
        } else {
            e.TIPO = TipoEvento::Nenhum;
        }
        break;
    }
}

QString DigitosQuadro(const TBuffer& b, int Posicao)
{
    // The data end before the checksum.
    const int fim = int(b.Tamanho) - 2;
    // A position at or past the data end gives empty text. So does a Tamanho that would put the
    // end beyond the buffer's capacity, so BcdParaTexto never reads past Bytes. Tamanho 14 and
    // Posicao 10 decode two packed bytes, 10 and 11.
    if (Posicao >= fim || fim > TBuffer::TamanhoMaximo)
        return {};
    return BcdParaTexto(b.Bytes.data() + Posicao, fim - Posicao);
}

namespace {
// An index some PBX of the family can send: one of the largest extension
// table, or none. Not the connected model's count: a model of 80 extensions
// still names a password authoriser 255.
bool indiceDaFamilia(quint16 Indice)
{
    // 0xFFFF is the "no extension" value that TEvento starts RAMAL and RAMALA with.
    return Indice == 0xFFFF || Indice < Pabx::Ramais;
}
} // namespace

std::optional<TEvento> DecodificaEventoTerminal(const TBuffer& b, bool SalvarDiscagem,
                                                const std::function<QString(quint16)>& Flexivel)
{
    // Extensions and the event character must have arrived; the digits may be absent.
    if (!b.TemDados(3, 5))
        return std::nullopt;
    TEvento e;
    // In the live frame the event character is byte 7, the short digits start at byte 10 and the
    // long ones at byte 9, so the long digits hold one more byte.
    DecodificaEvento(QChar(b.LeByte(7)), DigitosQuadro(b, 10), DigitosQuadro(b, 9), SalvarDiscagem, e);
    if (e.TIPO == TipoEvento::Nenhum)
        return std::nullopt;
    e.RAMAL = b.LeWord(3);
    e.RAMALA = b.LeWord(5);
    // A damaged frame that still looks whole names indices no PBX has.
    if (!indiceDaFamilia(e.RAMAL) || (e.TIPO != TipoEvento::Porta && !indiceDaFamilia(e.RAMALA)))
        return std::nullopt;
    // Only real extension indices get a name, and the name is cut to the 8 characters of the
    // column.
    if (e.RAMAL < Pabx::Ramais && Flexivel)
        e.RAMAL_LOG = Flexivel(e.RAMAL).left(8);
    // For door events RAMALA carries the door state (1 is open) and not an extension, which is why
    // the index check skips it. It overrides the NUMERO taken from the digits and is then reset to
    // 0xFFFF.
    if (e.TIPO == TipoEvento::Porta) {
        e.NUMERO = e.RAMALA == 1 ? QStringLiteral("Aberta") : QStringLiteral("Fechada");
        e.RAMALA = 0xFFFF;
    }
    if (e.RAMALA < Pabx::Ramais && Flexivel)
        e.RAMALA_LOG = Flexivel(e.RAMALA).left(8);
    return e;
}

QString TextoContatoAcesso(const TEvento& e)
{
    // An access with typed digits is looked up by them, otherwise by the authorising extension's
    // name. Password accesses always use the name, and other kinds give no pop-up.
    if (e.TIPO == TipoEvento::Acesso)
        return e.NUMERO.isEmpty() ? e.RAMALA_LOG : e.NUMERO;
    if (e.TIPO == TipoEvento::AcessoSenha)
        return e.RAMALA_LOG;
    return {};
}

std::optional<TEvento> DecodificaBilheteEvento(const TBuffer& b, bool SalvarDiscagem)
{
    // Every field up to the logical numbers (byte 36) must have arrived.
    if (!b.TemDados(5, 32))
        return std::nullopt;
    TEvento e;
    const QChar c(b.LeByte(5));
    DecodificaEvento(c, DigitosQuadro(b, 10), DigitosQuadro(b, 9), SalvarDiscagem, e);
    if (e.TIPO == TipoEvento::Nenhum)
        return std::nullopt;
    e.RAMAL = b.LeWord(6);
    // Here RAMAL_LOG is the ticket's own logical number as decimal text, not a name from the
    // callback.
    e.RAMAL_LOG = QString::number(b.LeWord(33));
    // A byte 9 of 254 marks an access authorised by an extension. RAMALA comes from bytes 10-11
    // and its logical number from byte 35, and the digits decoded as NUMERO are dropped.
    if (b.LeByte(9) == 254) {
        e.RAMALA = b.LeWord(10);
        e.RAMALA_LOG = QString::number(b.LeWord(35));
        e.NUMERO.clear();
    }
    if (!indiceDaFamilia(e.RAMAL) || (e.TIPO != TipoEvento::Porta && !indiceDaFamilia(e.RAMALA)))
        return std::nullopt;
    if (e.TIPO == TipoEvento::Porta)
        e.RAMALA = 0xFFFF;
    if (c == u'W') {
        // The tag is bytes 14-17, most significant first: 00 01 E2 40 gives 123456. A value with
        // the top bit set would be negative as qint32, so it is stored as 0.
        const qint32 tag = qint32(quint32(b.LeByte(14)) << 24 | quint32(b.LeByte(15)) << 16
                                  | quint32(b.LeByte(16)) << 8 | quint32(b.LeByte(17)));
        e.RFID = tag < 0 ? 0 : tag;
        e.NUMERO.clear();
    }
    // The ticket holds day, month and a two-digit year from 2000 in bytes 20-22, and hour, minute
    // and second in bytes 24-26. An impossible value, such as month 13, drops the ticket.
    e.DATA = QDate(2000 + b.LeByte(22), b.LeByte(21), b.LeByte(20));
    e.HORA = QTime(b.LeByte(24), b.LeByte(25), b.LeByte(26));
    if (!e.DATA.isValid() || !e.HORA.isValid())
        return std::nullopt;
    e.DESCRICAO = NomeTipoEvento(e.TIPO);
    return e;
}

QString TextoEstadoEvento(int Tipo, const QString& Numero)
{
    if (Tipo == TipoEvento::Alerta || Tipo == TipoEvento::Alarme) {
        // Compares the whole text with a single character, so "10" is neither state and gives
        // empty text.
        if (Numero == u'0')
            return QStringLiteral("Desligado");
        if (Numero == u'1')
            return QStringLiteral("Ligado");
        return {};
    }
    if (Tipo == TipoEvento::AcessoSenha || Tipo == TipoEvento::SenhaRFID) {
        if (Numero == u'0')
            return QStringLiteral("Erro");
        if (Numero == u'1')
            return QStringLiteral("Correto");
        return {};
    }
    // Other kinds show NUMERO as it is, such as a punch code or "Aberta".
    return Numero;
}
