#pragma once
#include <QString>
#include <QStringList>

class InstanceLock;

// Who this start of the program is: the ordinary instance or one of the
// numbered ones ("MULTI2" to "MULTI4" among the arguments), with the texts
// and the icon that tell them apart. Parametros holds the program's own path
// first, as the argument list does.
class TInstancia {
public:
    explicit TInstancia(QStringList Parametros);

    // 1 for the ordinary instance, else 2 to 4 (the last of MULTI2, MULTI3,
    // MULTI4 present wins, as they are tested in that order).
    int Numero() const { return numero_; }
    bool Numerada() const { return numero_ > 1; }

    // " (Central 2)" ... appended to the main window's caption; empty for 1.
    QString SufixoTitulo() const;
    // "VEK", "VEK-Central 2" ...
    QString DicaBandeja() const;
    // "VEK-Ico-2.ico" ...; empty for the ordinary instance.
    QString IconeBandeja() const;

    // The information shown to a second ordinary start.
    QString MensagemJaExecutando() const;

    // The name of the instance's lock: the ordinary instance has one of its
    // own, so that a numbered instance running never keeps it from starting.
    QString NomeTrava() const;

    // Takes the single-instance lock: shared for a numbered instance, alone
    // first for the ordinary one. A start made by the program's own restart
    // (VEK_REINICIO holds the old process's id) first waits, at most
    // EsperaReinicioMs, for that process to end.
    bool AdquireTrava(InstanceLock& Trava, const QString& PidReinicio, int EsperaReinicioMs = 15000) const;

private:
    QStringList parametros_;
    int numero_ = 1;
};
