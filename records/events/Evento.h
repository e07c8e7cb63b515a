#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>
#include <functional>
#include <optional>

class TBuffer;

// Kinds of event (TIPO).
namespace TipoEvento {
constexpr quint8 PontoEntrada = 0;
constexpr quint8 PontoSaida = 1;
constexpr quint8 Ronda = 2;
constexpr quint8 Acesso = 3;
constexpr quint8 Consumo = 4;
constexpr quint8 Alerta = 5;
constexpr quint8 Alarme = 6;
constexpr quint8 AcessoSenha = 7;
constexpr quint8 SenhaRFID = 8;
constexpr quint8 Discagem = 9;
constexpr quint8 AcessoPorteiro = 10;
constexpr quint8 Porta = 11;
constexpr quint8 Nenhum = 12;
}

// Names of the kinds 0-12, as every list and export shows them.
extern const QStringList NomesTiposEvento;
QString NomeTipoEvento(int Tipo);
// Kinds that publish the access pages (3, 7, 8, 10).
bool EhEventoAcesso(int Tipo);
// Kinds that ask for a photo (3, 7, 8).
bool EventoTemFoto(int Tipo);

// One event the PBX or the program reports: a row of EVENTOS.
struct TEvento {
    qint32 CODIGO = -1;
    quint16 RAMAL = 0xFFFF;
    quint16 RAMALA = 0xFFFF;
    quint8 TIPO = TipoEvento::Nenhum;
    QString DESCRICAO;
    qint32 USUARIO = 0;
    qint32 RFID = 0;
    QString NUMERO;
    QDate DATA;
    QTime HORA;
    QString RAMAL_LOG;
    QString RAMALA_LOG;

    // USUARIO of a punch (kinds 0 and 1): the code typed in NUMERO (cleaned
    // of ';', '*', ':' and '#'), or the user on RAMAL when nothing was typed.
    // Existe answers whether a program user has a code; PorRamal the code of
    // the user on an extension, if any.
    template <class Existe, class PorRamal>
    void IdentificaUsuario(Existe existe, PorRamal porRamal);
    // The same against the program's user list.
    void IdentificaUsuario();
};

// TIPO, NUMERO and (for 'W') RFID from the PBX's event character and its
// short and long digits. Kind 12 means the event is dropped.
void DecodificaEvento(QChar Caractere, const QString& Curtos, const QString& Longos, bool SalvarDiscagem,
                      TEvento& Evento);

// A live event frame 0x9A: nothing when it is too short, of a kind that is
// not kept, or names an index past every model's extension table (0xFFFF,
// none, is taken; so is every index below 744 on any model: 255 is the
// password). RAMAL_LOG/RAMALA_LOG come from Flexivel. DATA and HORA are left
// for the caller.
std::optional<TEvento> DecodificaEventoTerminal(const TBuffer& Buffer, bool SalvarDiscagem,
                                                const std::function<QString(quint16)>& Flexivel);
// The text the access pop-up looks a contact up by, for a decoded live event
// (empty: no pop-up).
QString TextoContatoAcesso(const TEvento& Evento);

// A stored ticket that is not a call: nothing when it is too short, of a kind
// that is not kept, carries an invalid date or time, or names an index past
// every model's table (as above).
std::optional<TEvento> DecodificaBilheteEvento(const TBuffer& Buffer, bool SalvarDiscagem);

// Packed digits of a received frame from Posicao to the end of its data.
QString DigitosQuadro(const TBuffer& Buffer, int Posicao);

// The text a list shows for the state kept in NUMERO of kinds 5-8.
QString TextoEstadoEvento(int Tipo, const QString& Numero);

// ---------------------------------------------------------------------------

template <class Existe, class PorRamal>
void TEvento::IdentificaUsuario(Existe existe, PorRamal porRamal)
{
    if (TIPO != TipoEvento::PontoEntrada && TIPO != TipoEvento::PontoSaida)
        return;
    const std::optional<qint32> doRamal = porRamal(RAMAL);
    for (const QChar c : {u';', u'*', u':', u'#'})
        NUMERO.remove(c);
    qint32 codigo = -1;
    if (!NUMERO.isEmpty()) {
        bool ok = false;
        codigo = NUMERO.toInt(&ok);
        if (!ok) {
            USUARIO = -1;
            return;
        }
    }
    if (codigo >= 0 && existe(codigo))
        USUARIO = codigo;
    else if (NUMERO.isEmpty() && doRamal)
        USUARIO = *doRamal;
    else
        USUARIO = codigo;
}
