#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

class TXQuery;

// One phone of a contact. Copied as a whole value.
struct TRTelefoneContato {
    QString Operadora;  // carrier selection code, at most 3 characters
    QString DDD;        // area code, at most 3 characters
    QString Numero;     // subscriber number, at most 19 characters

    bool operator==(const TRTelefoneContato&) const = default;
};

// Phone indexes of a contact, in this fixed order.
enum : int {
    TelefonePrincipal = 0,
    TelefoneComercial = 1,
    TelefoneFax = 2,
    TelefoneCelular = 3,
    TelefoneResidencial = 4,
    QuantidadeTelefones = 5,
};

// One CONTATOS row as the cache keeps it; fields named after their columns.
class TContato {
public:
    qint32 CODIGO = -1;
    QString NOME;
    std::array<TRTelefoneContato, QuantidadeTelefones> Telefones;
    qint32 USUARIO_DONO = -1;
    quint16 ENC_PARA = 0xFFFF;   // forwarding extension (physical index); 0xFFFF none
    bool TIPO_CONTATO = false;   // true: private to USUARIO_DONO
    qint64 CNPJ = -1;            // taxpayer number as the number its digits form; -1 none
    QString PLACA;
    qint32 RAMAL_ACESSO = 0;

    // Fills the fields from the current row of a query on CONTATOS (every column).
    void LeRegistro(const TXQuery& consulta);
};

// Column suffixes of the five phones, in phone order ("PRINCIPAL", "COMERCIAL"...).
extern const std::array<const char*, QuantidadeTelefones> SufixosTelefones;

// The text to dial for a phone: the number alone for a local call, else "0" +
// carrier + area code + number; at most `limite` characters (none when negative).
QString TextoDiscagem(const TRTelefoneContato& telefone, int limite = 22);

// Whether a searched number S matches a phone: when S is longer than the number,
// area code + number must occur in S; otherwise the number must equal S.
// A phone without a number never matches.
enum class CasamentoTelefone { Nenhum, Igualdade, Contencao };
CasamentoTelefone CasaTelefone(const TRTelefoneContato& telefone, const QString& procurado);

// Which of one contact's phones (0-4, in order) matches the number.
bool LocalizaTelefoneContato(const TContato* contato, const QString& numero, int& indice);
// A copy of one phone of a contact (an empty record for a bad index or no contact).
TRTelefoneContato PegaTelefoneContato(const TContato* contato, int indice);
