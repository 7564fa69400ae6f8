<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>AboutBox</name>
    <message>
        <source>&lt;h4&gt;Purpose&lt;/h4&gt;</source>
        <translation>&lt;h4&gt;Propósito&lt;/h4&gt;</translation>
    </message>
    <message>
        <source>&lt;i&gt;ORFE&lt;/i&gt; is a graphical utility for tuning your musical instruments, with error and volume history and advanced features. </source>
        <translation>&lt;i&gt;ORFE&lt;/i&gt; es un afinador gráfico para sus instrumentos musicales, con el historial de la desviación y del volumen y funciones avanzadas. </translation>
    </message>
    <message>
        <source>&lt;p&gt;Missing a feature, or found something that does not work as it should? Tell us on the &lt;a href=&quot;%1&quot;&gt;issue tracker&lt;/a&gt;; a short description of what you played, with which capture system, helps a lot.&lt;/p&gt;</source>
        <translation>&lt;p&gt;¿Echa en falta alguna función, o algo no funciona como debería? Díganoslo en el &lt;a href=&quot;%1&quot;&gt;gestor de incidencias&lt;/a&gt;; una breve descripción de lo que tocó, y con qué sistema de captura, ayuda mucho.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h4&gt;Legal&lt;/h4&gt;</source>
        <translation>&lt;h4&gt;Aviso legal&lt;/h4&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;ORFE is free software, licensed under the GNU General Public License, version 3 or any later version: you may share it, change it and pass on your changes under that licence.&lt;/p&gt;</source>
        <translation>&lt;p&gt;ORFE es software libre, bajo la licencia pública general GNU, versión 3 o cualquier versión posterior: puede compartirlo, modificarlo y distribuir sus cambios bajo esa licencia.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h4&gt;Disclaimer&lt;/h4&gt;</source>
        <translation>&lt;h4&gt;Exención de responsabilidad&lt;/h4&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;ORFE comes with no warranty of any kind, not even that it suits a particular use. Check important tunings by ear or with a second reference; the licence has the details.&lt;/p&gt;</source>
        <translation>&lt;p&gt;ORFE se ofrece sin garantía de ningún tipo, ni siquiera la de ser adecuado para un uso concreto. Compruebe las afinaciones importantes de oído o con una segunda referencia; la licencia da los detalles.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About ORFE…</source>
        <translation>Acerca de ORFE…</translation>
    </message>
    <message>
        <source>ORFE</source>
        <translation>ORFE</translation>
    </message>
    <message>
        <source>&lt;version&gt;</source>
        <translation>&lt;version&gt;</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>&lt;h4&gt;Credits&lt;/h4&gt;&lt;p&gt;Sound analysis, capture, views and interface written for the Orfeon project.&lt;/p&gt;&lt;p&gt;Built on the Qt toolkit (The Qt Company and contributors), the FFTW library (Matteo Frigo and Steven G. Johnson) for the Fourier transforms, and the JACK Audio Connection Kit for low-latency capture.&lt;/p&gt;&lt;p&gt;Historical temperaments after the tables of Andreas Werckmeister and Johann Philipp Kirnberger; microtonal scales in the Scala file format of Manuel Op de Coul.&lt;/p&gt;&lt;p&gt;Translations: French by the Orfeon contributors.&lt;/p&gt;</source>
        <translation>&lt;h4&gt;Créditos&lt;/h4&gt;&lt;p&gt;Análisis del sonido, captura, vistas e interfaz escritos para el proyecto Orfeon.&lt;/p&gt;&lt;p&gt;Construido sobre el toolkit Qt (The Qt Company y colaboradores), la biblioteca FFTW (Matteo Frigo y Steven G. Johnson) para las transformadas de Fourier y el JACK Audio Connection Kit para la captura de baja latencia.&lt;/p&gt;&lt;p&gt;Temperamentos históricos según las tablas de Andreas Werckmeister y Johann Philipp Kirnberger; escalas microtonales en el formato de archivo Scala de Manuel Op de Coul.&lt;/p&gt;&lt;p&gt;Traducciones: francés, alemán y español por los colaboradores de Orfeon.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Créditos</translation>
    </message>
</context>
<context>
    <name>ConfigForm</name>
    <message>
        <source>in the key of</source>
        <translation>en la tonalidad de</translation>
    </message>
    <message>
        <source>The key the temperament is taken in: its intervals from C become those from this note. A4 keeps the tuning frequency in every key.</source>
        <translation>La tonalidad en la que se toma el temperamento: sus intervalos desde Do pasan a ser los de esta nota. La4 conserva la frecuencia de afinación en todas las tonalidades.</translation>
    </message>
    <message>
        <source>Tuning frequency</source>
        <translation>Frecuencia de afinación</translation>
    </message>
    <message>
        <source> Hz</source>
        <translation> Hz</translation>
    </message>
    <message>
        <source>The frequency of A4, to the hundredth of a hertz. Cancel keeps the one in force.</source>
        <translation>La frecuencia de La4, al centésimo de hercio. Cancelar conserva la vigente.</translation>
    </message>
    <message>
        <source>Set A from note</source>
        <translation>La desde una nota</translation>
    </message>
    <message>
        <source>Play one note and hold it for about three seconds: the tuning frequency is set so that this note is in tune in the chosen temperament. Click again to stop.</source>
        <translation>Toque una nota y manténgala unos tres segundos: la frecuencia de afinación se ajusta para que esa nota quede afinada en el temperamento elegido. Haga clic de nuevo para parar.</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Set the threshold from the noise floor: 10 dB above the quietest level without a note of the last 3 seconds, between -60 and -40 dB.</source>
        <translation>Ajustar el umbral al ruido de fondo: 10 dB por encima del nivel más bajo sin nota de los últimos 3 segundos, entre -60 y -40 dB.</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Start in full-screen</source>
        <translation>Iniciar a pantalla completa</translation>
    </message>
    <message>
        <source>Raise the window to the whole screen when the program is started
(You can also use the shortcut &apos;f&apos;).</source>
        <translation>Amplía la ventana a toda la pantalla al iniciar el programa
(también con el atajo «f»).</translation>
    </message>
    <message>
        <source>Auto-save configuration and layout on exit</source>
        <translation>Guardar la configuración y la disposición al salir</translation>
    </message>
    <message>
        <source>Tuning scale</source>
        <translation>Temperamento</translation>
    </message>
    <message>
        <source>The used tuning scale to determine note frequency values. Useful for tuning historic intruments.</source>
        <translation>El temperamento que determina las frecuencias de las notas. Útil para afinar instrumentos históricos.</translation>
    </message>
    <message>
        <source>Chromatic</source>
        <translation>Cromático (temperamento igual)</translation>
    </message>
    <message>
        <source>Werckmeister III</source>
        <translation>Werckmeister III</translation>
    </message>
    <message>
        <source>Kirnberger III</source>
        <translation>Kirnberger III</translation>
    </message>
    <message>
        <source>Diatonic</source>
        <translation>Diatónico</translation>
    </message>
    <message>
        <source>Meantone (1/4)</source>
        <translation>Mesotónico (1/4)</translation>
    </message>
    <message>
        <source>Transposition</source>
        <translation>Transposición</translation>
    </message>
    <message>
        <source>Note names</source>
        <translation>Nombres de las notas</translation>
    </message>
    <message>
        <source>Use localized note names. e.g.:
anglo-saxon: C D E F G A B
latin: Do Re Mi Fa Sol La Si</source>
        <translation>Nombres de las notas según el uso local, por ejemplo:
anglosajón: C D E F G A B
latino: Do Re Mi Fa Sol La Si</translation>
    </message>
    <message>
        <source>Anglo-Saxon</source>
        <translation>Anglosajón</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>Latino</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Alemán</translation>
    </message>
    <message>
        <source>Hindustani</source>
        <translation>Indostaní</translation>
    </message>
    <message>
        <source>Byzantine</source>
        <translation>Bizantino</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;To get more options, right-click every view to show up their properties!&lt;/b&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;¡Para más opciones, haga clic con el botón derecho en cada vista y verá sus ajustes!&lt;/b&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>The capture system</source>
        <translation>El sistema de captura</translation>
    </message>
    <message>
        <source>The capture system (e.g. JACK, ALSA, OSS, PortAudio)</source>
        <translation>El sistema de captura (p. ej. JACK, ALSA, OSS, PortAudio)</translation>
    </message>
    <message>
        <source>Selected the capture system (e.g. JACK, ALSA, OSS, PortAudio)</source>
        <translation>El sistema de captura elegido (p. ej. JACK, ALSA, OSS, PortAudio)</translation>
    </message>
    <message>
        <source>Auto detect a working capture system at ORFE startup.</source>
        <translation>Busca un sistema de captura que funcione al iniciar ORFE.</translation>
    </message>
    <message>
        <source>Auto-detect an available capture system at startup</source>
        <translation>Detectar un sistema de captura disponible al iniciar</translation>
    </message>
    <message>
        <source>Auto detect now</source>
        <translation>Detectar ahora</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>Client name</source>
        <translation>Nombre del cliente</translation>
    </message>
    <message>
        <source>The name of this ORFE instance in the JACK connections.</source>
        <translation>El nombre de esta instancia de ORFE en las conexiones de JACK.</translation>
    </message>
    <message>
        <source>orfe</source>
        <translation>orfe</translation>
    </message>
    <message>
        <source>automatically connect to…</source>
        <translation>conectar automáticamente a…</translation>
    </message>
    <message>
        <source>Automatically connect ORFE to the following source at startup (e.g. alsa_pcm:capture_1)</source>
        <translation>Conecta ORFE a la siguiente fuente al iniciar (p. ej. alsa_pcm:capture_1)</translation>
    </message>
    <message>
        <source>JACK sampling rate</source>
        <translation>Frecuencia de muestreo de JACK</translation>
    </message>
    <message>
        <source>Sampling rate of the JACK server</source>
        <translation>Frecuencia de muestreo del servidor JACK</translation>
    </message>
    <message>
        <source>Sampling rate</source>
        <translation>Frecuencia de muestreo</translation>
    </message>
    <message>
        <source>The chosen sampling rate.
Do not use a too big sampling rate. 22050Hz should be enough in most cases.</source>
        <translation>La frecuencia de muestreo elegida.
No use una frecuencia demasiado alta: 22050 Hz bastan en la mayoría de los casos.</translation>
    </message>
    <message>
        <source>set to max</source>
        <translation>al máximo</translation>
    </message>
    <message>
        <source>Set the sampling rate to the maximum possible value.</source>
        <translation>Ajusta la frecuencia de muestreo al valor más alto posible.</translation>
    </message>
    <message>
        <source>Do not use a too big sampling rate. 22050Hz should be largely enough in most cases.</source>
        <translation>No use una frecuencia de muestreo demasiado alta: 22050 Hz bastan de sobra en la mayoría de los casos.</translation>
    </message>
    <message>
        <source>Mix channels if there are multiple (if unchecked, the first channel will be used)</source>
        <translation>Mezclar los canales si hay varios (si no, solo se usa el primero)</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Nombre del dispositivo</translation>
    </message>
    <message>
        <source>ALSA</source>
        <translation>ALSA</translation>
    </message>
    <message>
        <source>The name of the ALSA device to use.</source>
        <translation>El nombre del dispositivo ALSA que se usará.</translation>
    </message>
    <message>
        <source>default</source>
        <translation>predeterminado</translation>
    </message>
    <message>
        <source>OSS</source>
        <translation>OSS</translation>
    </message>
    <message>
        <source>The name of the OSS device to connect to</source>
        <translation>El nombre del dispositivo OSS al que conectarse</translation>
    </message>
    <message>
        <source>/dev/dsp</source>
        <translation>/dev/dsp</translation>
    </message>
    <message>
        <source>The name of the PortAudio device to connect to</source>
        <translation>El nombre del dispositivo PortAudio al que conectarse</translation>
    </message>
    <message>
        <source>PortAudio</source>
        <translation>PortAudio</translation>
    </message>
    <message>
        <source>Qt</source>
        <translation>Qt</translation>
    </message>
    <message>
        <source>Capture System</source>
        <translation>Sistema de captura</translation>
    </message>
    <message>
        <source>Refresh time</source>
        <translation>Periodo de refresco</translation>
    </message>
    <message>
        <source>Time between each sound analysis.
Can be increased to get less CPU usage (but less temporal precision).</source>
        <translation>Tiempo entre dos análisis del sonido.
Aumentarlo reduce el uso del procesador (pero también la precisión temporal).</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Notes range</source>
        <translation>Ámbito de notas</translation>
    </message>
    <message>
        <source>Notes range filtering</source>
        <translation>Filtrado del ámbito de notas</translation>
    </message>
    <message>
        <source>Filter the sound below the lowest semitone and above the highest semitone to avoid artefacts and noises in all the following steps of the sound analysis.</source>
        <translation>Filtra el sonido por debajo del semitono más grave y por encima del más agudo, para evitar artefactos y ruidos en todos los pasos siguientes del análisis del sonido.</translation>
    </message>
    <message>
        <source>Rectangular filter: bad precision, but very fast</source>
        <translation>Filtro rectangular: poco preciso, pero muy rápido</translation>
    </message>
    <message>
        <source>FIR filter: good precision, but more costly in CPU usage</source>
        <translation>Filtro FIR: preciso, pero más costoso para el procesador</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Algoritmo</translation>
    </message>
    <message>
        <source>Algorithm settings</source>
        <translation>Ajustes del algoritmo</translation>
    </message>
    <message>
        <source>Volume threshold</source>
        <translation>Umbral de volumen</translation>
    </message>
    <message>
        <source>Ignore all sounds with volume below this threshold [dB]
(Shown as a red line in various views)</source>
        <translation>Ignorar todos los sonidos cuyo volumen esté por debajo de este umbral [dB]
(se muestra como una línea roja en varias vistas)</translation>
    </message>
    <message>
        <source> dB</source>
        <translation> dB</translation>
    </message>
    <message>
        <source>Window size factor</source>
        <translation>Factor de tamaño de ventana</translation>
    </message>
    <message>
        <source>Factor defining the window size (from the lowest possible period defined by the notes range).
The bigger this factor, the more stable the analysis. However, by increasing this factor, ORFE will need more CPU and will react slower to sound changes.</source>
        <translation>Factor que define el tamaño de la ventana (a partir del periodo más largo posible, dado por el ámbito de notas).
Cuanto mayor es este factor, más estable es el análisis. Pero al aumentarlo, ORFE necesita más procesador y reacciona más despacio a los cambios del sonido.</translation>
    </message>
    <message>
        <source>Use sub-harmonic audibility threshold</source>
        <translation>Usar el umbral de audibilidad de los subarmónicos</translation>
    </message>
    <message>
        <source>Ignore weak sub-harmonics.
This threshold is defined between two neighbors frequency components.
Prevents underestimation errors.</source>
        <translation>Ignorar los subarmónicos débiles.
Este umbral se define entre dos componentes de frecuencia vecinas.
Evita errores por subestimación.</translation>
    </message>
    <message>
        <source>Frequency refinement</source>
        <translation>Refinado de la frecuencia</translation>
    </message>
    <message>
        <source>Frequency refinement settings</source>
        <translation>Ajustes del refinado de la frecuencia</translation>
    </message>
    <message>
        <source>Maximum number of periods</source>
        <translation>Número máximo de periodos</translation>
    </message>
    <message>
        <source>Use a refinement method in time domain: compute the mean of various period lengths (the option allows to chose the number of periods to use).</source>
        <translation>Usar un método de refinado en el dominio del tiempo: la media de las longitudes de varios periodos (la opción permite elegir el número de periodos).</translation>
    </message>
    <message>
        <source>Maximum number of harmonics</source>
        <translation>Número máximo de armónicos</translation>
    </message>
    <message>
        <source>Use a refinement method in frequency domain: compute the mean of the quasi-harmonic related spectral peaks (the option allows to chose the number of harmonics to use).</source>
        <translation>Usar un método de refinado en el dominio de la frecuencia: la media de los picos espectrales en relación casi armónica (la opción permite elegir el número de armónicos).</translation>
    </message>
    <message>
        <source>Frequency domain fundamental refinement:
mean of the fundamental relative frequencies of the harmonics.
Choose the number of harmonics to use.</source>
        <translation>Refinado de la fundamental en el dominio de la frecuencia:
media de las frecuencias de los armónicos referidas a la fundamental.
Elija el número de armónicos que se usarán.</translation>
    </message>
    <message>
        <source>Quantizer</source>
        <translation>Cuantizador</translation>
    </message>
    <message>
        <source>Quantizer settings</source>
        <translation>Ajustes del cuantizador</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latencia</translation>
    </message>
    <message>
        <source>Quantize the analysis results: ignore frequency jumps, fill gaps, ignore short notes.
The smaller the value, the faster the tuner. However, by decreasing the value, the computed frequency will be more unstable.</source>
        <translation>Cuantiza los resultados del análisis: ignora los saltos de frecuencia, rellena los huecos, ignora las notas breves.
Cuanto menor es el valor, más rápido es el afinador; pero al reducirlo, la frecuencia calculada es más inestable.</translation>
    </message>
    <message>
        <source>Sound Analysis</source>
        <translation>Análisis del sonido</translation>
    </message>
    <message>
        <source>Restore &amp;factory settings</source>
        <translation>Restaurar los ajustes de &amp;fábrica</translation>
    </message>
    <message>
        <source>Restore settings as if you just installed ORFE (requires to restart ORFE).</source>
        <translation>Restaura los ajustes de una instalación nueva de ORFE (después hay que reiniciar ORFE).</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Use these settings and quit the configuration panel (it is required to click on the &quot;Save settings&quot; button to permanently keep these settings for each ORFE start)</source>
        <translation>Usa estos ajustes y cierra el panel de configuración (para conservarlos en cada inicio de ORFE, pulse después el botón «Guardar ajustes»)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Discard any changes and quit the configuration panel</source>
        <translation>Descarta los cambios y cierra el panel de configuración</translation>
    </message>
    <message>
        <source>Detector</source>
        <translation>Detector</translation>
    </message>
    <message>
        <source>Combed spectrum</source>
        <translation>Espectro en peine</translation>
    </message>
    <message>
        <source>Partials</source>
        <translation>Parciales</translation>
    </message>
    <message>
        <source>Combed spectrum: the classic detector, the lightest on the processor.
Partials: finds the period by autocorrelation, then measures and fits the partials: fewer octave errors on wind and brass,
a steady reading to a fraction of a cent, and the first partial of stretched (piano) tones. It refines its own estimate: the refinement below is not used.</source>
        <translation>Espectro en peine: el detector clásico, el más ligero para el procesador.
Parciales: encuentra el periodo por autocorrelación y luego mide y ajusta los parciales: menos errores de octava en los vientos de madera y de metal,
una lectura estable a una fracción de cent y el primer parcial de los sonidos estirados (piano). Refina su propia estimación: el refinado de abajo no se usa.</translation>
    </message>
    <message>
        <source>PulseAudio</source>
        <translation>PulseAudio</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>The sound server&apos;s source to record from; &quot;default&quot; follows the input chosen on the desktop.</source>
        <translation>La fuente del servidor de sonido que se graba; «default» sigue la entrada elegida en el escritorio.</translation>
    </message>
    <message>
        <source>Sampling rate of the sound server</source>
        <translation>Frecuencia de muestreo del servidor de sonido</translation>
    </message>
    <message>
        <source>Play the reference tone on the system&apos;s speakers</source>
        <translation>Tocar el tono de referencia en los altavoces del sistema</translation>
    </message>
    <message>
        <source>Connects orfe:reference to the first two playback ports when the capture starts; otherwise connect it by hand.</source>
        <translation>Conecta orfe:reference a los dos primeros puertos de reproducción al iniciar la captura; si no, conéctelo a mano.</translation>
    </message>
</context>
<context>
    <name>CustomInstrumentTunerForm</name>
    <message>
        <source>the instrument &quot;%1&quot; is not found: the tuner is chromatic</source>
        <translation>no se encuentra el instrumento «%1»: el afinador es cromático</translation>
    </message>
    <message>
        <source>Listening: %1 %</source>
        <translation>Escuchando: %1 %</translation>
    </message>
    <message>
        <source>below the note range</source>
        <translation>por debajo del ámbito de notas</translation>
    </message>
    <message>
        <source>several notes</source>
        <translation>varias notas</translation>
    </message>
    <message>
        <source>%1 = %2 Hz</source>
        <translation>%1 = %2 Hz</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation>Restaurar los ajustes de fábrica</translation>
    </message>
    <message>
        <source>This operation is NOT reversible.
Are you sure you want to lose all your current settings ?</source>
        <translation>Esta operación NO se puede deshacer.
¿Seguro que quiere perder todos sus ajustes actuales?</translation>
    </message>
    <message>
        <source>You can now restart ORFE to get back factory settings</source>
        <translation>Ahora puede reiniciar ORFE para recuperar los ajustes de fábrica</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Please compile me with a capture system ...</source>
        <translation>Por favor, compíleme con un sistema de captura…</translation>
    </message>
    <message>
        <source>Transposition in number of semitones relative to %1.
Useful to convert note names to a corresponding transposing instrument (e.g. %2 for saxophone, %3 for trumpet).</source>
        <translation>Transposición en número de semitonos respecto a %1.
Útil para leer los nombres de las notas de un instrumento transpositor (p. ej. %2 para el saxofón, %3 para la trompeta).</translation>
    </message>
    <message>
        <source>The base tuning frequency (the %1 frequency)</source>
        <translation>La frecuencia del diapasón (la frecuencia de %1)</translation>
    </message>
    <message>
        <source>Allows adding an offset to the reference %1</source>
        <translation>Permite desplazar la referencia %1</translation>
    </message>
    <message>
        <source>Range of possible notes from the lowest to the highest around the %1 reference note.
Smaller the range, smaller the CPU usage.</source>
        <translation>Ámbito de las notas posibles, de la más grave a la más aguda, alrededor de la nota de referencia %1.
Cuanto menor es el ámbito, menos trabaja el procesador.</translation>
    </message>
    <message>
        <source>Lowest semitone from the %1 reference note.
It can useful to put it higher than -35 to avoid disturbance from the sector alimentation (~50hz).</source>
        <translation>Semitono más grave, contado desde la nota de referencia %1.
Puede ser útil ponerlo por encima de -35 para evitar las interferencias de la red eléctrica (~50 Hz).</translation>
    </message>
    <message>
        <source>Highest semitone from the %1 reference note.</source>
        <translation>Semitono más agudo, contado desde la nota de referencia %1.</translation>
    </message>
    <message>
        <source>the settings could not be saved: %1 or its folder cannot be written</source>
        <translation>no se pudieron guardar los ajustes: no se puede escribir en %1 o en su carpeta</translation>
    </message>
    <message>
        <source>WARNING: some lines of the settings file cannot be read; it is not written at exit: Ctrl+S saves the current settings over it</source>
        <translation>AVISO: algunas líneas del archivo de ajustes no se pueden leer; no se escribe al salir: Ctrl+S guarda encima los ajustes actuales</translation>
    </message>
    <message>
        <source>no server yet</source>
        <translation>todavía no hay servidor</translation>
    </message>
    <message>
        <source>the settings file %1 could not be read and no copy of it could be made; it is not replaced</source>
        <translation>no se pudo leer el archivo de ajustes %1 ni hacer una copia; no se reemplaza</translation>
    </message>
    <message>
        <source>the settings file that could not be read is kept as %1</source>
        <translation>el archivo de ajustes que no se pudo leer se conserva como %1</translation>
    </message>
    <message>
        <source>WARNING: the note range is empty, its lowest note is above its highest: change &quot;%1&quot; in the configuration dialog</source>
        <translation>AVISO: el rango de notas está vacío, su nota más grave está por encima de la más aguda: cambie «%1» en el diálogo de configuración</translation>
    </message>
    <message>
        <source>WARNING: the analysis runs every %1 ms, more often than sound arrives, so most cycles find none: set &quot;%2&quot; to 20 ms or more in the configuration dialog</source>
        <translation>AVISO: el análisis se hace cada %1 ms, más a menudo de lo que llega el sonido, y la mayoría de los ciclos no encuentra ninguno: ponga «%2» a 20 ms o más en el diálogo de configuración</translation>
    </message>
    <message>
        <source>%1 measured: B = %2</source>
        <translation>%1 medida: B = %2</translation>
    </message>
    <message>
        <source>%1 not measured: too few partials stand clear of the noise</source>
        <translation>%1 sin medir: muy pocos parciales destacan sobre el ruido</translation>
    </message>
</context>
<context>
    <name>DialView</name>
    <message>
        <source>Dial</source>
        <translation>Indicador de aguja</translation>
    </message>
    <message>
        <source>Show tolerance</source>
        <translation>Mostrar la tolerancia</translation>
    </message>
    <message>
        <source>Show trace</source>
        <translation>Mostrar el rastro</translation>
    </message>
    <message>
        <source>Use cents</source>
        <translation>Usar cents</translation>
    </message>
    <message>
        <source>Scale range</source>
        <translation>Rango de la escala</translation>
    </message>
    <message>
        <source>Scale range (in cents)</source>
        <translation>Rango de la escala (en cents)</translation>
    </message>
    <message>
        <source>cents</source>
        <translation>cents</translation>
    </message>
    <message>
        <source>1/x</source>
        <translation>1/x</translation>
    </message>
</context>
<context>
    <name>GLErrorHistory</name>
    <message>
        <source>Error history</source>
        <translation>Historial de la desviación</translation>
    </message>
    <message>
        <source>Use cents</source>
        <translation>Usar cents</translation>
    </message>
    <message>
        <source>Scale range</source>
        <translation>Rango de la escala</translation>
    </message>
    <message>
        <source>Scale range (in cents)</source>
        <translation>Rango de la escala (en cents)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Desviación</translation>
    </message>
</context>
<context>
    <name>GLFT</name>
    <message>
        <source>Fourier Transform</source>
        <translation>Transformada de Fourier</translation>
    </message>
    <message>
        <source>dB scale</source>
        <translation>Escala en dB</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>window length</source>
        <translation>longitud de la ventana</translation>
    </message>
    <message>
        <source>- Press left mouse button to move the view</source>
        <translation>- Botón izquierdo del ratón para mover la vista</translation>
    </message>
    <message>
        <source>- Press SHIFT key and left mouse button to zoom in and out</source>
        <translation>- Tecla Mayús y botón izquierdo del ratón para acercar y alejar</translation>
    </message>
    <message>
        <source>- Double-click to reset the view</source>
        <translation>- Doble clic para restablecer la vista</translation>
    </message>
    <message>
        <source>Frequency %1 [Hz]</source>
        <translation>Frecuencia %1 [Hz]</translation>
    </message>
</context>
<context>
    <name>GLFreqStruct</name>
    <message>
        <source>Harmonics</source>
        <translation>Armónicos</translation>
    </message>
    <message>
        <source>Number of harmonics</source>
        <translation>Número de armónicos</translation>
    </message>
    <message>
        <source>Harmonics&apos; amplitude</source>
        <translation>Amplitud de los armónicos</translation>
    </message>
</context>
<context>
    <name>GLGraph</name>
    <message>
        <source>Captured Sound</source>
        <translation>Sonido capturado</translation>
    </message>
    <message>
        <source>Show Wave Form</source>
        <translation>Mostrar la forma de onda</translation>
    </message>
    <message>
        <source>Auto scale</source>
        <translation>Escala automática</translation>
    </message>
    <message>
        <source>Scale factor</source>
        <translation>Factor de escala</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Max height</source>
        <translation>Altura máx.</translation>
    </message>
</context>
<context>
    <name>GLHistory</name>
    <message>
        <source>Keep previous notes</source>
        <translation>Conservar las notas anteriores</translation>
    </message>
</context>
<context>
    <name>GLSample</name>
    <message>
        <source>Waveform</source>
        <translation>Forma de onda</translation>
    </message>
    <message>
        <source>Show fading</source>
        <translation>Mostrar el desvanecimiento</translation>
    </message>
    <message>
        <source>Number of fading</source>
        <translation>Número de periodos desvanecidos</translation>
    </message>
    <message>
        <source>Waveform&apos;s period</source>
        <translation>Periodo de la forma de onda</translation>
    </message>
</context>
<context>
    <name>GLStatistics</name>
    <message>
        <source>Statistics</source>
        <translation>Estadísticas</translation>
    </message>
    <message>
        <source>Reset statistics</source>
        <translation>Restablecer las estadísticas</translation>
    </message>
    <message>
        <source>Keep notes when hidden</source>
        <translation>Conservar las notas con la vista oculta</translation>
    </message>
    <message>
        <source>Keep n values</source>
        <translation>Conservar n valores</translation>
    </message>
    <message>
        <source>Keep this number of values in the computation of the statistics</source>
        <translation>Conservar este número de valores en el cálculo de las estadísticas</translation>
    </message>
    <message>
        <source>Show standard deviation</source>
        <translation>Mostrar la desviación típica</translation>
    </message>
    <message>
        <source>Scale auto</source>
        <translation>Escala automática</translation>
    </message>
    <message>
        <source>Scale min</source>
        <translation>Escala mín.</translation>
    </message>
    <message>
        <source>Scale min value (in semi-tones)</source>
        <translation>Valor mínimo de la escala (en semitonos)</translation>
    </message>
    <message>
        <source>Scale max</source>
        <translation>Escala máx.</translation>
    </message>
    <message>
        <source>Scale max value (in semi-tones)</source>
        <translation>Valor máximo de la escala (en semitonos)</translation>
    </message>
    <message>
        <source>Show tolerance</source>
        <translation>Mostrar la tolerancia</translation>
    </message>
    <message>
        <source>Use cents</source>
        <translation>Usar cents</translation>
    </message>
    <message>
        <source>Scale range</source>
        <translation>Rango de la escala</translation>
    </message>
    <message>
        <source>Scale range (in cents)</source>
        <translation>Rango de la escala (en cents)</translation>
    </message>
</context>
<context>
    <name>GLStrobe</name>
    <message>
        <source>Strobe</source>
        <translation>Estroboscopio</translation>
    </message>
    <message>
        <source>Number of bands</source>
        <translation>Número de bandas</translation>
    </message>
    <message>
        <source>One band per partial, from the first</source>
        <translation>Una banda por parcial, desde el primero</translation>
    </message>
    <message>
        <source>Tolerance (hundredths of a cent)</source>
        <translation>Tolerancia (centésimas de cent)</translation>
    </message>
    <message>
        <source>In tune when the reading stays within this many hundredths of a cent</source>
        <translation>Afinado cuando la lectura se mantiene dentro de tantas centésimas de cent</translation>
    </message>
    <message>
        <source>Speed scale</source>
        <translation>Escala de velocidad</translation>
    </message>
    <message>
        <source>Pattern periods per second for an error of one cent</source>
        <translation>Periodos del patrón por segundo para un error de un cent</translation>
    </message>
    <message>
        <source>%1 cents</source>
        <translation>%1 cents</translation>
    </message>
    <message>
        <source>in tune</source>
        <translation>afinado</translation>
    </message>
</context>
<context>
    <name>GLVolumeHistory</name>
    <message>
        <source>Volume history</source>
        <translation>Historial del volumen</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>[dB]</source>
        <translation>[dB]</translation>
    </message>
</context>
<context>
    <name>InstrumentTunerForm</name>
    <message>
        <source>Instrument</source>
        <translation>Instrumento</translation>
    </message>
    <message>
        <source>Orfeon</source>
        <translation>Orfeon</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Pause: the capture, the sound analysis and all views.</source>
        <translation>Pausa: la captura, el análisis del sonido y todas las vistas.</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Configurar</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>Guardar ajustes</translation>
    </message>
    <message>
        <source>Save configuration panel settings, views settings and the window size.</source>
        <translation>Guarda los ajustes del panel de configuración, los de las vistas y el tamaño de la ventana.</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Invoke the about box.</source>
        <translation>Abre la ventana «Acerca de».</translation>
    </message>
    <message>
        <source>K
e
e
p</source>
        <translation>R
e
t
e
n
e
r</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>Keep the data in the error and volume views (shortcut &quot;k&quot;).</source>
        <translation>Conservar los datos en las vistas de desviación y de volumen (atajo «k»).</translation>
    </message>
    <message>
        <source>Volume in dB.
Computed in the frequency domain, from the maximum bin.
The maximum is reached when the signal energy is maximal NOT when the sound is saturated in the time domain.</source>
        <translation>Volumen en dB.
Calculado en el dominio de la frecuencia, a partir del mayor coeficiente.
El máximo se alcanza cuando la energía de la señal es máxima, NO cuando el sonido satura en el dominio del tiempo.</translation>
    </message>
    <message>
        <source>Note Stability</source>
        <translation>Estabilidad de la nota</translation>
    </message>
    <message>
        <source>According to the following colors:
red       : the capture system is not working.
grey     : the capture system is OK, but there is not enough sound.
orange : the analysis conditions are bad (like saturation)
green   : a note is beeing analyzed and analysis conditions are OK.</source>
        <translation>Según los colores siguientes:
rojo        : el sistema de captura no funciona.
gris         : el sistema de captura funciona, pero no hay suficiente sonido.
naranja   : las condiciones del análisis son malas (saturación, por ejemplo)
verde      : se está analizando una nota y las condiciones del análisis son buenas.</translation>
    </message>
    <message>
        <source>Tuning Frequency</source>
        <translation>Diapasón</translation>
    </message>
    <message>
        <source> Hz</source>
        <translation> Hz</translation>
    </message>
    <message>
        <source>The base tunning frequency (the A4 frequency)</source>
        <translation>La frecuencia del diapasón (la frecuencia de A4)</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Desplazamiento</translation>
    </message>
    <message>
        <source>Offset in cents from the base tuning frequency</source>
        <translation>Desplazamiento en cents respecto al diapasón</translation>
    </message>
    <message>
        <source> cents</source>
        <translation> cents</translation>
    </message>
    <message>
        <source>The frequency of the current note in Hertz.</source>
        <translation>La frecuencia de la nota actual, en hercios.</translation>
    </message>
    <message>
        <source>How far the note is from its target, in cents.</source>
        <translation>Cuánto se aparta la nota de su objetivo, en cents.</translation>
    </message>
    <message>
        <source>The recognized note</source>
        <translation>La nota reconocida</translation>
    </message>
    <message>
        <source>The target frequency of the current note in Hertz.</source>
        <translation>La frecuencia objetivo de la nota actual, en hercios.</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>Vistas</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
</context>
<context>
    <name>MicrotonalView</name>
    <message>
        <source>Degree in any octave</source>
        <translation>Grado en cualquier octava</translation>
    </message>
    <message>
        <source>Microtonal</source>
        <translation>Microtonal</translation>
    </message>
    <message>
        <source>Used scale</source>
        <translation>Escala utilizada</translation>
    </message>
    <message>
        <source>Root&apos;s octave</source>
        <translation>Octava de la tónica</translation>
    </message>
    <message>
        <source>Keep root to left side</source>
        <translation>Mantener la tónica a la izquierda</translation>
    </message>
    <message>
        <source>Load Scala file …</source>
        <translation>Cargar archivo Scala …</translation>
    </message>
    <message>
        <source>no tuning note selected</source>
        <translation>ninguna nota de afinación elegida</translation>
    </message>
    <message>
        <source>Open scale file</source>
        <translation>Abrir archivo de escala</translation>
    </message>
    <message>
        <source>Invalid file content !</source>
        <translation>¡Contenido de archivo no válido!</translation>
    </message>
    <message>
        <source>Scale name already exist</source>
        <translation>Ya existe una escala con ese nombre</translation>
    </message>
    <message>
        <source>Scala files (*.scl *.SCL)</source>
        <translation>Archivos Scala (*.scl *.SCL)</translation>
    </message>
</context>
<context>
    <name>MicrotonalView::Scale</name>
    <message>
        <source>Unkown filename: &apos;</source>
        <translation>Nombre de archivo desconocido: &apos;</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>default</source>
        <translation>predeterminado</translation>
    </message>
</context>
<context>
    <name>VolumeMarks</name>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Set the volume threshold from the noise floor: 10 dB above the quietest level without a note of the last 3 seconds, between -60 and -40 dB.</source>
        <translation>Ajustar el umbral de volumen al ruido de fondo: 10 dB por encima del nivel más bajo sin nota de los últimos 3 segundos, entre -60 y -40 dB.</translation>
    </message>
</context>
<context>
    <name>View</name>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
</context>
<context>
    <name>ReferenceToneControl</name>
    <message>
        <source>Reference tone</source>
        <translation>Tono de referencia</translation>
    </message>
    <message>
        <source>Play the note being tuned to (T); the menu chooses another note, the timbre and the level</source>
        <translation>Tocar la nota buscada (T); el menú elige otra nota, el timbre y el nivel</translation>
    </message>
    <message>
        <source>The target</source>
        <translation>La nota buscada</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Sine</source>
        <translation>Seno</translation>
    </message>
    <message>
        <source>With partials</source>
        <translation>Con parciales</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Nivel</translation>
    </message>
    <message>
        <source>%1 dBFS</source>
        <translation>%1 dBFS</translation>
    </message>
    <message>
        <source>The reference tone plays through PulseAudio or JACK: choose one of them in the configuration dialog</source>
        <translation>El tono de referencia suena a través de PulseAudio o JACK: elija uno de ellos en el diálogo de configuración</translation>
    </message>
    <message>
        <source>Reference tone: %1, %2 Hz</source>
        <translation>Tono de referencia: %1, %2 Hz</translation>
    </message>
</context>
<context>
    <name>InstrumentChoice</name>
    <message>
        <source>The instrument to tune: its strings are the targets</source>
        <translation>El instrumento que se afina: sus cuerdas son los objetivos</translation>
    </message>
    <message>
        <source>Edit tuning…</source>
        <translation>Editar afinación…</translation>
    </message>
    <message>
        <source>Change the notes of the strings and save them as a tuning of your own</source>
        <translation>Cambiar las notas de las cuerdas y guardarlas como una afinación propia</translation>
    </message>
    <message>
        <source>Chromatic</source>
        <translation>Cromático</translation>
    </message>
    <message>
        <source>Locks string %1 as the target, however far off it sounds; click again to unlock</source>
        <translation>Fija la cuerda %1 como objetivo, por lejos que suene; pulse otra vez para soltarla</translation>
    </message>
    <message>
        <source>Edit tuning</source>
        <translation>Editar afinación</translation>
    </message>
    <message>
        <source>%1, my tuning</source>
        <translation>%1, mi afinación</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Desviación</translation>
    </message>
    <message>
        <source>String %1</source>
        <translation>Cuerda %1</translation>
    </message>
    <message>
        <source> cents</source>
        <translation> cents</translation>
    </message>
    <message>
        <source>String %1: &quot;%2&quot; is not a note (a letter A to G, an optional # or b, and the octave: E2, F#3, Bb2)</source>
        <translation>Cuerda %1: «%2» no es una nota (una letra de A a G, un # o b opcional y la octava: E2, F#3, Bb2)</translation>
    </message>
    <message>
        <source>The name needs a letter or a digit</source>
        <translation>El nombre necesita una letra o una cifra</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>No se puede escribir %1</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Piano</translation>
    </message>
</context>
<context>
    <name>PianoCurveView</name>
    <message>
        <source>cents</source>
        <translation>cents</translation>
    </message>
    <message>
        <source>Measure a key in every octave to get the curve</source>
        <translation>Mida una tecla en cada octava para obtener la curva</translation>
    </message>
</context>
<context>
    <name>PianoMode</name>
    <message>
        <source>Measure</source>
        <translation>Medir</translation>
    </message>
    <message>
        <source>On: each key played is measured into the piano&apos;s profile. Off: each key is tuned to its point on the curve</source>
        <translation>Activado: cada tecla tocada se mide en el perfil del piano. Desactivado: cada tecla se afina a su punto de la curva</translation>
    </message>
    <message>
        <source>Piano &quot;%1&quot;</source>
        <translation>Piano «%1»</translation>
    </message>
    <message>
        <source>Keys measured: %1</source>
        <translation>Teclas medidas: %1</translation>
    </message>
</context>
</TS>
