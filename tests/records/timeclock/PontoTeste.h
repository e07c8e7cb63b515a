#pragma once
#include "UsuariosTeste.h"
#include "records/timeclock/Ponto.h"

#include <QDateTime>
#include <vector>

struct TEvento;

// The time clock on a database of its own (once per engine): users, PONTOS,
// PONTOCONF and FERIADOS, an empty shift array and holiday list.
class PontoBanco : public UsuariosBanco {
protected:
    void SetUp() override;
    void TearDown() override;

    // A user in USUARIOS and in the user list.
    static void usuario(int codigo, int tipo, int turno, const QString& nome = {});
    // A shift stored and loaded: times "HH:mm" of every weekday, tolerances in minutes.
    static TPontoConf turno(int numero, bool domingo = false, bool sabado = false, int acima = 0, int abaixo = 0,
                            bool feriados = true);
    static void feriado(const QDate& data);
    static TEvento punch(quint8 tipo, qint32 usuario, const QDateTime& quando);
    // The user's rows in date order.
    static std::vector<TPonto> dias(qint32 usuario);
};
