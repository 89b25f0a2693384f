// The floor of the start: a bare Qt Widgets dialog, as small as Qt makes one,
// of the About box's size, with a line of text and a button. The start-up
// measurement (scripts/mat-start.py) times it from exec to its finished
// picture in turn with the program's About box, so the two see the same load.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Golvdialog"));
    dialog.setFixedSize(385, 247);
    auto *text = new QLabel(QStringLiteral("Golvdialog"), &dialog);
    text->move(70, 8);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), &dialog);
    ok->setGeometry(160, 216, 65, 25);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    return dialog.exec();
}
