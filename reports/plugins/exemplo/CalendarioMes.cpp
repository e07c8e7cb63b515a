// An example report plug-in: the days of the current month with their
// weekdays, in a window of its own, under "&Relatórios" > "&Agenda". It runs
// inside VEK, so it uses the program's Qt. Build it with the program and copy
// "calendario_mes.so" into the program's folder or the database folder.
#include "reports/PluginRelatorio.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstring>

namespace {

void copia(char* destino, size_t tamanho, const char* texto)
{
    std::strncpy(destino, texto, tamanho - 1);
    destino[tamanho - 1] = '\0';
}

} // namespace

extern "C" {

int EumRelatorioDLL(void)
{
    return 1;
}

int PegaVersaoDLL(void)
{
    return 101;
}

int PegaCategoriaDLL(char* Buffer)
{
    copia(Buffer, 33, "Agenda");
    return 1;
}

int PegaTituloDLL(char* Buffer, int Tamanho)
{
    copia(Buffer, size_t(Tamanho) + 1, "Calendário do Mês");
    return 1;
}

int ExecutaDLL(int Usuario)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 1;
    const QDate hoje = QDate::currentDate();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QDialog janela(QApplication::activeWindow());
    janela.setObjectName(QStringLiteral("frmCalendarioMes"));
    janela.setWindowTitle(QStringLiteral("Calendário %1").arg(hoje.toString(QStringLiteral("MM/yyyy"))));
    auto* dias = new QTableWidget(hoje.daysInMonth(), 2, &janela);
    dias->setHorizontalHeaderLabels({QStringLiteral("Dia"), QStringLiteral("Dia da semana")});
    dias->verticalHeader()->hide();
    dias->horizontalHeader()->setStretchLastSection(true);
    dias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int d = 1; d <= hoje.daysInMonth(); ++d) {
        const QDate dia(hoje.year(), hoje.month(), d);
        dias->setItem(d - 1, 0, new QTableWidgetItem(dia.toString(QStringLiteral("dd/MM"))));
        dias->setItem(d - 1, 1, new QTableWidgetItem(br.dayName(dia.dayOfWeek())));
    }
    auto* pedido = new QLabel(Usuario >= 0 ? QStringLiteral("Pedido pelo usuário %1").arg(Usuario)
                                           : QStringLiteral("Pedido sem usuário"),
                              &janela);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, &janela);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &janela, &QDialog::reject);
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(dias);
    layout->addWidget(pedido);
    layout->addWidget(botoes);
    janela.resize(360, 520);
    janela.exec();
    return 0;
}

} // extern "C"
