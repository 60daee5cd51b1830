#pragma once
// Steps played on the running program for the screenshot script: each step
// "name[=argument]@seconds" runs that many seconds after the window is shown.
//   F1            the F1 key (petrol/gas switch)
//   rozlacz       Connect/Disconnect while connected
//   menu          opens the Connection menu
//   okna=FOLDER   opens the message-history and transmission-quality windows
//                 and saves a picture of each into the folder
//   zapisz=FILE   saves the controller's settings into a settings file
//   pokaz=NAME    clicks the button, triggers the menu item or shows the window
//                 of that component name (a path "parent/child" for names that
//                 repeat)
//   nagranie=FILE saves the main oscilloscope's recording into a recording file
//   klawisz=NAME:KEY           a key ("F3", "Up") on the named widget (the
//                              main window when NAME is empty)
//   mysz=NAME:X:Y              the mouse moves over it, X and Y in percent of its size
//   wcisnij=NAME:X:Y[:prawy]   a mouse button goes down there (left unless "prawy")
//   pusc=NAME:X:Y[:prawy]      and up
#include <QString>

class TFrmGui;

void UruchomSceneZrzutu(TFrmGui& okno, const QString& scena);
void PokazKomponent(TFrmGui& okno, const QString& nazwa);
