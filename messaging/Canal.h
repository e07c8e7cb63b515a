#pragma once
#include "messaging/Mensagem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

// A messaging channel: "Principal", a public channel or a private
// conversation, with its member addresses and its messages.
class TCanal {
public:
    static constexpr int TamanhoRegistro = 132;
    static constexpr quint8 Principal = 0;
    static constexpr quint8 Publico = 1;
    static constexpr quint8 Particular = 2;

    TCanal(const QString& Nome, quint8 Tipo) : Nome(Nome), Tipo(Tipo) {}

    QString Nome;
    quint8 Tipo = Publico;
    QString Topico;
    quint8 Fixo = 0;        // 1 for "Principal"
    QString Criador;
    QString Destino;
    QStringList Membros;
    std::vector<TMensagem> Mensagens;
    // Lines the ceilings took from it (TFiltroEstacoes) not yet traced, and
    // when that was last traced and last told on screen.
    struct ExcessoLinhas {
        int Descartadas = 0;
        qint64 UltimoRegistro = -1;
        qint64 UltimoAviso = -1;
    } Excesso;

    // The 132-byte record: name (32) at 0, kind at 33, topic (64) at 34,
    // flag at 99, creator (15) at 100, target (15) at 116.
    QByteArray MontaRegistro() const;
    // Takes name, topic, flag, creator and target (not the kind); a record of
    // another size is refused with VekError.
    void CarregaRegistro(const QByteArray& Registro);
    static QString NomeRegistro(const QByteArray& Registro);
    static quint8 TipoRegistro(const QByteArray& Registro);

    // True when the list changed.
    bool AdicionaMembro(const QString& Endereco);
    bool RemoveMembro(const QString& Endereco);
};
