#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The pending change lists as the command builders see them: the desktop
// list and the web list. The programming library's lists stand behind it;
// tests record what is queued.
class TFilaProgramacoes {
public:
    virtual ~TFilaProgramacoes() = default;
    // Queues one packet with its description on the web list (Web) or on
    // the desktop list; answers whether it was queued. Failures of the queue
    // itself (a refused right, a packet too long) are the queue's to show.
    virtual bool ArmazenaProgramacao(quint8 Codigo, const QByteArray& Pacote, const QString& Descricao,
                                     bool Web) = 0;
    // Entries waiting on the desktop list.
    virtual int QuantidadeDesktop() const = 0;
    // Empties the desktop list.
    virtual void LimpaDesktop() = 0;
    // Drops every desktop entry of one programming code.
    virtual void RemoveCodigoDesktop(quint8 Codigo) = 0;
};
