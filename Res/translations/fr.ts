<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
    <context>
        <name>strings</name>
        <message>
            <source>150</source>
            <extracomment>English: Quorbit (Names and compose)</extracomment>
            <translation>Quorbit</translation>
        </message>
        <message>
            <source>151</source>
            <extracomment>English: I'm trying Quorbit, a microblogging client for my phone. (Initial text of "Tell a friend" on a handheld's screen (1232 is the one on a computer))</extracomment>
            <translation>J’essaie Quorbit, un client de microblogage pour mon téléphone.</translation>
        </message>
        <message>
            <source>152</source>
            <extracomment>English: Finding your location… (Shown in the compose box while the position for a location post is sought)</extracomment>
            <translation>Recherche de votre position…</translation>
        </message>
        <message numerus="yes">
            <source>153</source>
            <extracomment>English: %d followers (Follower line of a user list row: followers)</extracomment>
            <translation>
                <numerusform>%d abonné</numerusform>
                <numerusform>%d abonnés</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>154</source>
            <extracomment>English: %d followers · %d following (Counts line of a profile: followers, friends)</extracomment>
            <translation>
                <numerusform>%d abonné · abonné à %d</numerusform>
                <numerusform>%d abonnés · abonné à %d</numerusform>
            </translation>
        </message>
        <message>
            <source>155</source>
            <extracomment>English: %d hr ago (Age of a status in the timeline: hours, minutes, seconds)</extracomment>
            <translation>il y a %d h</translation>
        </message>
        <message>
            <source>156</source>
            <extracomment>English: %d min ago (Age of a status in the timeline: hours, minutes, seconds)</extracomment>
            <translation>il y a %d min</translation>
        </message>
        <message>
            <source>157</source>
            <extracomment>English: %d sec ago (Age of a status in the timeline: hours, minutes, seconds)</extracomment>
            <translation>il y a %d s</translation>
        </message>
        <message>
            <source>158</source>
            <extracomment>English: You are now following %s. (Following: name)</extracomment>
            <translation>Vous suivez désormais %s.</translation>
        </message>
        <message>
            <source>159</source>
            <extracomment>English: You are no longer following %s. (Following: name)</extracomment>
            <translation>Vous ne suivez plus %s.</translation>
        </message>
        <message>
            <source>160</source>
            <extracomment>English: Follow %s? (Following: name)</extracomment>
            <translation>Suivre %s ?</translation>
        </message>
        <message>
            <source>161</source>
            <extracomment>English: Stop following %s? (Following: name)</extracomment>
            <translation>Ne plus suivre %s ?</translation>
        </message>
        <message>
            <source>162</source>
            <extracomment>English: Delete this item? This cannot be undone. (Following: name)</extracomment>
            <translation>Supprimer cet élément ? Cette action est irréversible.</translation>
        </message>
        <message>
            <source>170</source>
            <extracomment>English: Never (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Jamais</translation>
        </message>
        <message>
            <source>171</source>
            <extracomment>English: Every 2 minutes (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Toutes les 2 minutes</translation>
        </message>
        <message>
            <source>172</source>
            <extracomment>English: Every 5 minutes (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Toutes les 5 minutes</translation>
        </message>
        <message>
            <source>173</source>
            <extracomment>English: Every 15 minutes (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Toutes les 15 minutes</translation>
        </message>
        <message>
            <source>174</source>
            <extracomment>English: Every 30 minutes (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Toutes les 30 minutes</translation>
        </message>
        <message>
            <source>175</source>
            <extracomment>English: Every hour (Background check interval choices (off, 2, 5, 15, 30, 60 minutes))</extracomment>
            <translation>Toutes les heures</translation>
        </message>
        <message>
            <source>197</source>
            <extracomment>English: Message to %s: (Direct message label: recipient)</extracomment>
            <translation>Message à %s :</translation>
        </message>
        <message>
            <source>198</source>
            <extracomment>English: from %s (Information line of the status view: source or user name)</extracomment>
            <translation>via %s</translation>
        </message>
        <message>
            <source>199</source>
            <extracomment>English: to %s (Information line of the status view: source or user name)</extracomment>
            <translation>à %s</translation>
        </message>
        <message>
            <source>200</source>
            <extracomment>English: %s: new status (Compose window title: user name (normal, retweet))</extracomment>
            <translation>%s : nouveau statut</translation>
        </message>
        <message>
            <source>201</source>
            <extracomment>English: %s: retweet (Compose window title: user name (normal, retweet))</extracomment>
            <translation>%s : retweet</translation>
        </message>
        <message>
            <source>202</source>
            <extracomment>English: Followers of %s (User list titles: screen name)</extracomment>
            <translation>Abonnés de %s</translation>
        </message>
        <message>
            <source>203</source>
            <extracomment>English: People %s follows (User list titles: screen name)</extracomment>
            <translation>Abonnements de %s</translation>
        </message>
        <message>
            <source>204</source>
            <extracomment>English: @%s: %s (Sharing by SMS: screen name, text)</extracomment>
            <translation>@%s : %s</translation>
        </message>
        <message>
            <source>205</source>
            <extracomment>English: A status from %s (@%s) (Sharing by e-mail, subject: name, screen name)</extracomment>
            <translation>Un statut de %s (@%s)</translation>
        </message>
        <message>
            <source>206</source>
            <extracomment>English: Added to your favorites. (Sharing by e-mail, subject: name, screen name)</extracomment>
            <translation>Ajouté à vos favoris.</translation>
        </message>
        <message>
            <source>207</source>
            <extracomment>English: Removed from your favorites. (Sharing by e-mail, subject: name, screen name)</extracomment>
            <translation>Retiré de vos favoris.</translation>
        </message>
        <message numerus="yes">
            <source>208</source>
            <extracomment>English: %d characters left (What a screen reader hears for the compose and message counters: characters left)</extracomment>
            <translation>
                <numerusform>%d caractère restant</numerusform>
                <numerusform>%d caractères restants</numerusform>
            </translation>
        </message>
        <message>
            <source>212</source>
            <extracomment>English: Small (10 pt) (Text size choices)</extracomment>
            <translation>Petite (10 pt)</translation>
        </message>
        <message>
            <source>213</source>
            <extracomment>English: Medium (11 pt) (Text size choices)</extracomment>
            <translation>Moyenne (11 pt)</translation>
        </message>
        <message>
            <source>214</source>
            <extracomment>English: Large (12 pt) (Text size choices)</extracomment>
            <translation>Grande (12 pt)</translation>
        </message>
        <message>
            <source>215</source>
            <extracomment>English: System colours (Colour scheme choices)</extracomment>
            <translation>Couleurs du système</translation>
        </message>
        <message>
            <source>216</source>
            <extracomment>English: Meadow (Colour scheme choices)</extracomment>
            <translation>Prairie</translation>
        </message>
        <message>
            <source>217</source>
            <extracomment>English: Tangerine (Colour scheme choices)</extracomment>
            <translation>Mandarine</translation>
        </message>
        <message>
            <source>218</source>
            <extracomment>English: Seafoam (Colour scheme choices)</extracomment>
            <translation>Écume</translation>
        </message>
        <message>
            <source>219</source>
            <extracomment>English: Autumn (Colour scheme choices)</extracomment>
            <translation>Automne</translation>
        </message>
        <message>
            <source>220</source>
            <extracomment>English: Slate (Colour scheme choices)</extracomment>
            <translation>Ardoise</translation>
        </message>
        <message>
            <source>221</source>
            <extracomment>English: Olive (Colour scheme choices)</extracomment>
            <translation>Olive</translation>
        </message>
        <message>
            <source>222</source>
            <extracomment>English: Loading… (List texts and general messages)</extracomment>
            <translation>Chargement…</translation>
        </message>
        <message>
            <source>223</source>
            <extracomment>English: Nothing to show here yet. (List texts and general messages)</extracomment>
            <translation>Rien à afficher pour l’instant.</translation>
        </message>
        <message>
            <source>225</source>
            <extracomment>English: No accounts yet. (List texts and general messages)</extracomment>
            <translation>Aucun compte pour l’instant.</translation>
        </message>
        <message>
            <source>226</source>
            <extracomment>English: The request could not be completed. Check the connection and try again. (List texts and general messages)</extracomment>
            <translation>La requête n’a pas pu aboutir. Vérifiez la connexion, puis réessayez.</translation>
        </message>
        <message>
            <source>227</source>
            <extracomment>English: Your position could not be found. Make sure GPS is turned on, then try again. (List texts and general messages)</extracomment>
            <translation>Votre position est introuvable. Vérifiez que le GPS est activé, puis réessayez.</translation>
        </message>
        <message>
            <source>228</source>
            <extracomment>English: The phone is roaming, so Quorbit will not check for new items in the background until you are back on your home network. (List texts and general messages)</extracomment>
            <translation>Le téléphone est en itinérance : Quorbit ne recherchera plus de nouveaux éléments en arrière-plan tant que vous ne serez pas de retour sur votre réseau habituel.</translation>
        </message>
        <message>
            <source>229</source>
            <extracomment>English: This server cannot delete direct messages. (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Ce serveur ne permet pas de supprimer les messages privés.</translation>
        </message>
        <message>
            <source>230</source>
            <extracomment>English: The map could not be shown for this location. (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Impossible d’afficher la carte de ce lieu.</translation>
        </message>
        <message>
            <source>232</source>
            <extracomment>English: Follow (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Suivre</translation>
        </message>
        <message>
            <source>233</source>
            <extracomment>English: Unfollow (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Ne plus suivre</translation>
        </message>
        <message>
            <source>234</source>
            <extracomment>English: Add to favorites (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Ajouter aux favoris</translation>
        </message>
        <message>
            <source>235</source>
            <extracomment>English: Remove from favorites (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Retirer des favoris</translation>
        </message>
        <message>
            <source>236</source>
            <extracomment>English: Post the title of each song your media player plays as a status? (Deleting a direct message on a server that has no way to do it)</extracomment>
            <translation>Publier comme statut le titre de chaque morceau joué par votre lecteur multimédia ?</translation>
        </message>
        <message>
            <source>238</source>
            <extracomment>English: Listening to %s by %s (Now playing: title, artist)</extracomment>
            <translation>J’écoute %s de %s</translation>
        </message>
        <message>
            <source>239</source>
            <extracomment>English: Listening to %s (Now playing: title)</extracomment>
            <translation>J’écoute %s</translation>
        </message>
        <message>
            <source>260</source>
            <extracomment>English: Could not connect (The line above a list whose last refresh failed; 264 joins one of 260 to 263 and the time of the last successful refresh)</extracomment>
            <translation>Connexion impossible</translation>
        </message>
        <message>
            <source>261</source>
            <extracomment>English: Server error (The line above a list whose last refresh failed; 264 joins one of 260 to 263 and the time of the last successful refresh)</extracomment>
            <translation>Erreur du serveur</translation>
        </message>
        <message>
            <source>262</source>
            <extracomment>English: Answer could not be read (The line above a list whose last refresh failed; 264 joins one of 260 to 263 and the time of the last successful refresh)</extracomment>
            <translation>Réponse illisible</translation>
        </message>
        <message>
            <source>263</source>
            <extracomment>English: Sign-in refused (The line above a list whose last refresh failed; 264 joins one of 260 to 263 and the time of the last successful refresh)</extracomment>
            <translation>Connexion refusée</translation>
        </message>
        <message>
            <source>264</source>
            <extracomment>English: %s · updated %s (The line above a list whose last refresh failed; 264 joins one of 260 to 263 and the time of the last successful refresh)</extracomment>
            <translation>%s · mis à jour à %s</translation>
        </message>
        <message>
            <source>265</source>
            <extracomment>English: The service did not accept this screen name and password. Check both and try again. (Note of the sign-in dialog after the service refused the sign-in)</extracomment>
            <translation>Le service n’a pas accepté ce nom d’utilisateur et ce mot de passe. Vérifiez-les, puis réessayez.</translation>
        </message>
        <message>
            <source>240</source>
            <extracomment>English: Options (Options)</extracomment>
            <translation>Options</translation>
        </message>
        <message>
            <source>241</source>
            <extracomment>English: Display (Options)</extracomment>
            <translation>Affichage</translation>
        </message>
        <message>
            <source>242</source>
            <extracomment>English: Refresh and alerts (Options)</extracomment>
            <translation>Actualisation et alertes</translation>
        </message>
        <message>
            <source>243</source>
            <extracomment>English: Timelines (Options)</extracomment>
            <translation>Fils</translation>
        </message>
        <message>
            <source>244</source>
            <extracomment>English: Cache (Options)</extracomment>
            <translation>Cache</translation>
        </message>
        <message>
            <source>245</source>
            <extracomment>English: Retweets (Options)</extracomment>
            <translation>Retweets</translation>
        </message>
        <message>
            <source>250</source>
            <extracomment>English: Display names (Options)</extracomment>
            <translation>Noms affichés</translation>
        </message>
        <message>
            <source>251</source>
            <extracomment>English: Screen names (Options)</extracomment>
            <translation>Noms d’utilisateur</translation>
        </message>
        <message>
            <source>252</source>
            <extracomment>English: Paste (Options)</extracomment>
            <translation>Coller</translation>
        </message>
        <message>
            <source>253</source>
            <extracomment>English: Shorten (Options)</extracomment>
            <translation>Raccourcir</translation>
        </message>
        <message>
            <source>254</source>
            <extracomment>English: Your message was sent. (Options)</extracomment>
            <translation>Votre message a été envoyé.</translation>
        </message>
        <message>
            <source>255</source>
            <extracomment>English: Accounts (Options)</extracomment>
            <translation>Comptes</translation>
        </message>
        <message>
            <source>256</source>
            <extracomment>English: Joined %s (Profile: date the account was created)</extracomment>
            <translation>Inscrit le %s</translation>
        </message>
        <message>
            <source>300</source>
            <extracomment>English: Your sign-in was saved, so Quorbit signs you in by itself from now on. You can switch to another account from the menu. (One-time hints)</extracomment>
            <translation>Votre connexion a été enregistrée : Quorbit vous connectera désormais automatiquement. Vous pouvez passer à un autre compte depuis le menu.</translation>
        </message>
        <message>
            <source>301</source>
            <extracomment>English: Quorbit checks for new items in the background every few minutes and can alert you. Change this under Options. (One-time hints)</extracomment>
            <translation>Quorbit recherche de nouveaux éléments en arrière-plan toutes les quelques minutes et peut vous prévenir. Vous pouvez modifier cela dans les Options.</translation>
        </message>
        <message>
            <source>302</source>
            <extracomment>English: Direct messages are private: only the recipient sees them. You can send one only to someone who follows you. (One-time hints)</extracomment>
            <translation>Les messages privés sont privés : seul le destinataire les voit. Vous ne pouvez en envoyer qu’à une personne qui vous suit.</translation>
        </message>
        <message>
            <source>303</source>
            <extracomment>English: Your position will now be attached to the statuses you post, and anyone who reads them can see it. (One-time hints)</extracomment>
            <translation>Votre position sera désormais jointe aux statuts que vous publiez, et toute personne qui les lit pourra la voir.</translation>
        </message>
        <message>
            <source>304</source>
            <extracomment>English: Enter your screen name, not your e-mail address. (One-time hints)</extracomment>
            <translation>Saisissez votre nom d’utilisateur, pas votre adresse e-mail.</translation>
        </message>
        <message>
            <source>310</source>
            <extracomment>English: 20 items (Items per timeline request)</extracomment>
            <translation>20 éléments</translation>
        </message>
        <message>
            <source>311</source>
            <extracomment>English: 50 items (Items per timeline request)</extracomment>
            <translation>50 éléments</translation>
        </message>
        <message>
            <source>312</source>
            <extracomment>English: 100 items (Items per timeline request)</extracomment>
            <translation>100 éléments</translation>
        </message>
        <message>
            <source>313</source>
            <extracomment>English: 200 items (Items per timeline request)</extracomment>
            <translation>200 éléments</translation>
        </message>
        <message>
            <source>317</source>
            <extracomment>English: Post (Items per timeline request)</extracomment>
            <translation>Publier</translation>
        </message>
        <message>
            <source>318</source>
            <extracomment>English: Retweet (Items per timeline request)</extracomment>
            <translation>Retweeter</translation>
        </message>
        <message>
            <source>319</source>
            <extracomment>English: Received (Items per timeline request)</extracomment>
            <translation>Reçus</translation>
        </message>
        <message>
            <source>320</source>
            <extracomment>English: Sent (Items per timeline request)</extracomment>
            <translation>Envoyés</translation>
        </message>
        <message>
            <source>321</source>
            <extracomment>English: The cache was emptied. (Items per timeline request)</extracomment>
            <translation>Le cache a été vidé.</translation>
        </message>
        <message>
            <source>330</source>
            <extracomment>English: Friends timeline (View shown after sign-in)</extracomment>
            <translation>Fil des amis</translation>
        </message>
        <message>
            <source>331</source>
            <extracomment>English: Mentions (View shown after sign-in)</extracomment>
            <translation>Mentions</translation>
        </message>
        <message>
            <source>332</source>
            <extracomment>English: Direct messages (View shown after sign-in)</extracomment>
            <translation>Messages privés</translation>
        </message>
        <message>
            <source>333</source>
            <extracomment>English: Favorites (View shown after sign-in)</extracomment>
            <translation>Favoris</translation>
        </message>
        <message>
            <source>335</source>
            <extracomment>English: I'm here: %s (Location post: short map link)</extracomment>
            <translation>Je suis ici : %s</translation>
        </message>
        <message>
            <source>336</source>
            <extracomment>English: http://127.0.0.1:8180/mapsvc/maps?q=%s (Map link: latitude and longitude joined by a comma)</extracomment>
            <translation>http://127.0.0.1:8180/mapsvc/maps?q=%s</translation>
        </message>
        <message>
            <source>337</source>
            <extracomment>English: Quote with RT (Retweet styles and their explanations)</extracomment>
            <translation>Citer avec RT</translation>
        </message>
        <message>
            <source>338</source>
            <extracomment>English: Service retweet (Retweet styles and their explanations)</extracomment>
            <translation>Retweet du service</translation>
        </message>
        <message>
            <source>339</source>
            <extracomment>English: Retweets are posted as your own status, "RT @name: text", which you can edit before you send it. (Retweet styles and their explanations)</extracomment>
            <translation>Les retweets sont publiés comme votre propre statut, « RT @nom : texte », que vous pouvez modifier avant de l’envoyer.</translation>
        </message>
        <message>
            <source>340</source>
            <extracomment>English: Retweets use the service's retweet, which shows the original status, unchanged, to your followers. (Retweet styles and their explanations)</extracomment>
            <translation>Les retweets utilisent le retweet du service, qui montre à vos abonnés le statut d’origine, inchangé.</translation>
        </message>
        <message>
            <source>1041</source>
            <extracomment>English: No program to write the message with was found. Install xdg-utils and a mail or messaging program, then try again. (Status view and sharing)</extracomment>
            <translation>Aucun programme pour rédiger le message n’a été trouvé. Installez xdg-utils et un logiciel de messagerie, puis réessayez.</translation>
        </message>
        <message>
            <source>1042</source>
            <extracomment>English: This link cannot be opened: only web and e-mail addresses are opened from a status. (Status view and sharing)</extracomment>
            <translation>Ce lien ne peut pas être ouvert : seules les adresses web et e-mail sont ouvertes depuis un statut.</translation>
        </message>
        <message>
            <source>1043</source>
            <extracomment>English: Only your own statuses can be deleted. (Status view and sharing)</extracomment>
            <translation>Vous ne pouvez supprimer que vos propres statuts.</translation>
        </message>
        <message>
            <source>1060</source>
            <extracomment>English: This is not available in this version of Quorbit yet. (Profiles and user lists)</extracomment>
            <translation>Cette fonction n’est pas encore disponible dans cette version de Quorbit.</translation>
        </message>
        <message>
            <source>1061</source>
            <extracomment>English: Nobody here yet. (Profiles and user lists)</extracomment>
            <translation>Personne pour l’instant.</translation>
        </message>
        <message>
            <source>1000</source>
            <extracomment>English: This is not available yet. (A command whose dialog is not part of this build yet)</extracomment>
            <translation>Cette fonction n’est pas encore disponible.</translation>
        </message>
        <message>
            <source>1080</source>
            <extracomment>English: The link could not be opened. Check that a web browser is set up, then try again. (Options and About: failures the user must see, and the About box's links)</extracomment>
            <translation>Le lien n’a pas pu être ouvert. Vérifiez qu’un navigateur web est configuré, puis réessayez.</translation>
        </message>
        <message>
            <source>1081</source>
            <extracomment>English: The options are not available because a part of Quorbit is missing. Reinstall Quorbit to get them back. (Options and About: failures the user must see, and the About box's links)</extracomment>
            <translation>Les options ne sont pas disponibles, car une partie de Quorbit est manquante. Réinstallez Quorbit pour les retrouver.</translation>
        </message>
        <message>
            <source>1082</source>
            <extracomment>English: Quorbit on the web (Options and About: failures the user must see, and the About box's links)</extracomment>
            <translation>Quorbit sur le web</translation>
        </message>
        <message>
            <source>1083</source>
            <extracomment>English: Check for updates (Options and About: failures the user must see, and the About box's links)</extracomment>
            <translation>Rechercher des mises à jour</translation>
        </message>
        <message>
            <source>1090</source>
            <extracomment>English: Conversation (Conversations: the thread of a status)</extracomment>
            <translation>Conversation</translation>
        </message>
        <message>
            <source>1091</source>
            <extracomment>English: Part of this conversation cannot be shown: a status in it was deleted or is not public. (Grey line of a conversation whose chain of replies breaks off)</extracomment>
            <translation>Une partie de cette conversation ne peut pas être affichée : un statut a été supprimé ou n’est pas public.</translation>
        </message>
        <message>
            <source>1070</source>
            <extracomment>English: New in your timeline: %d (Body lines of the new-items notification: the count of new entries)</extracomment>
            <translation>Nouveau dans votre fil : %d</translation>
        </message>
        <message>
            <source>1071</source>
            <extracomment>English: New mentions: %d (Body lines of the new-items notification: the count of new entries)</extracomment>
            <translation>Nouvelles mentions : %d</translation>
        </message>
        <message>
            <source>1072</source>
            <extracomment>English: New direct messages: %d (Body lines of the new-items notification: the count of new entries)</extracomment>
            <translation>Nouveaux messages privés : %d</translation>
        </message>
        <message>
            <source>1020</source>
            <extracomment>English: The service did not accept your user name and password, so nothing was sent. Your text is kept: sign in again from the menu, then send it. (Compose, direct-message and retweet dialogs)</extracomment>
            <translation>Le service n’a pas accepté votre nom d’utilisateur et votre mot de passe : rien n’a été envoyé. Votre texte est conservé : reconnectez-vous depuis le menu, puis envoyez-le.</translation>
        </message>
        <message>
            <source>1021</source>
            <extracomment>English: This file is not a picture that can be sent. Choose a JPEG, PNG, GIF or BMP picture. (Compose, direct-message and retweet dialogs)</extracomment>
            <translation>Ce fichier n’est pas une image pouvant être envoyée. Choisissez une image JPEG, PNG, GIF ou BMP.</translation>
        </message>
        <message>
            <source>1022</source>
            <extracomment>English: This picture is larger than 4 MB, the most the photo service takes. Choose a smaller one. (Compose, direct-message and retweet dialogs)</extracomment>
            <translation>Cette image dépasse 4 Mo, la taille maximale acceptée par le service photo. Choisissez-en une plus petite.</translation>
        </message>
        <message>
            <source>1024</source>
            <extracomment>English: Attach a picture (Compose, direct-message and retweet dialogs)</extracomment>
            <translation>Joindre une image</translation>
        </message>
        <message>
            <source>1025</source>
            <extracomment>English: Pictures (Compose, direct-message and retweet dialogs)</extracomment>
            <translation>Images</translation>
        </message>
        <message>
            <source>1095</source>
            <extracomment>English: Your settings could not be read, so Quorbit starts with new ones. The old settings file was kept as %s. (Start-up: the settings file could not be read or written and was set aside: its new path)</extracomment>
            <translation>Vos réglages n’ont pas pu être lus : Quorbit démarre donc avec de nouveaux réglages. L’ancien fichier de réglages a été conservé sous %s.</translation>
        </message>
        <message>
            <source>1026</source>
            <extracomment>English: Keep this as a draft? (Asked when a dialog with a text written in it is cancelled (Yes keeps it, No throws it away))</extracomment>
            <translation>Conserver comme brouillon ?</translation>
        </message>
        <message>
            <source>1110</source>
            <extracomment>English: The server cannot be reached, so your post waits in the outbox. Quorbit sends it by itself as soon as the server answers again. (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Le serveur est injoignable : votre publication attend donc dans la boîte d’envoi. Quorbit l’enverra de lui-même dès que le serveur répondra à nouveau.</translation>
        </message>
        <message numerus="yes">
            <source>1112</source>
            <extracomment>English: %d posts waiting to be sent (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>
                <numerusform>%d publication en attente d’envoi</numerusform>
                <numerusform>%d publications en attente d’envoi</numerusform>
            </translation>
        </message>
        <message>
            <source>1113</source>
            <extracomment>English: Outbox (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Boîte d’envoi</translation>
        </message>
        <message>
            <source>1114</source>
            <extracomment>English: No posts are waiting to be sent. (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Aucune publication n’attend d’être envoyée.</translation>
        </message>
        <message>
            <source>1115</source>
            <extracomment>English: To %s: %s (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>À %s : %s</translation>
        </message>
        <message>
            <source>1116</source>
            <extracomment>English: %s (not sent: %s) (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>%s (échec de l’envoi : %s)</translation>
        </message>
        <message>
            <source>1117</source>
            <extracomment>English: Outbox (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Boîte d’envoi</translation>
        </message>
        <message>
            <source>1118</source>
            <extracomment>English: Send now (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Envoyer maintenant</translation>
        </message>
        <message>
            <source>1119</source>
            <extracomment>English: Edit (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Modifier</translation>
        </message>
        <message>
            <source>1120</source>
            <extracomment>English: Delete (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>1121</source>
            <extracomment>English: Delete this post? It has not been sent. (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Supprimer cette publication ? Elle n’a pas encore été envoyée.</translation>
        </message>
        <message>
            <source>1122</source>
            <extracomment>English: The server still cannot be reached. The post keeps waiting and is sent by itself later. (The outbox: a post whose send met a server that could not be reached waits there and is sent by itself once the server answers again)</extracomment>
            <translation>Le serveur est toujours injoignable. La publication reste en attente et sera envoyée d’elle-même plus tard.</translation>
        </message>
        <message>
            <source>1240</source>
            <extracomment>English: Certificate not trusted (Server certificates and the server of each account The line above a list whose last refresh met a server certificate that is not trusted)</extracomment>
            <translation>Certificat non approuvé</translation>
        </message>
        <message>
            <source>1241</source>
            <extracomment>English: The certificate of %s is not trusted (%s).

Issued by: %s
SHA-256 fingerprint: %s

Compare the fingerprint with the one the server's owner gives you. Trust this certificate for %s? Quorbit then accepts exactly this certificate from that server for this account, until it changes. (Asked when a server's certificate is not trusted: the host, why it was refused, its issuer, its SHA-256 fingerprint, the host again)</extracomment>
            <translation>Le certificat de %s n’est pas approuvé (%s).

Émis par : %s
Empreinte SHA-256 : %s

Comparez l’empreinte avec celle que vous communique le responsable du serveur. Faire confiance à ce certificat pour %s ? Quorbit acceptera alors exactement ce certificat de ce serveur pour ce compte, jusqu’à ce qu’il change.</translation>
        </message>
        <message>
            <source>1242</source>
            <extracomment>English: Server (The sign-in dialog's server field, and its notes after the sign-in load failed: the address)</extracomment>
            <translation>Serveur</translation>
        </message>
        <message>
            <source>1243</source>
            <extracomment>English: Quorbit could not connect to %s. Check the server address and try again. (The sign-in dialog's server field, and its notes after the sign-in load failed: the address)</extracomment>
            <translation>Quorbit n’a pas pu se connecter à %s. Vérifiez l’adresse du serveur, puis réessayez.</translation>
        </message>
        <message>
            <source>1244</source>
            <extracomment>English: The server at %s answered, but offers no service at that address. Check the path of the server address and try again. (The sign-in dialog's server field, and its notes after the sign-in load failed: the address)</extracomment>
            <translation>Le serveur %s a répondu, mais ne propose aucun service à cette adresse. Vérifiez le chemin de l’adresse du serveur, puis réessayez.</translation>
        </message>
        <message>
            <source>1245</source>
            <extracomment>English: The server at %s did not answer as a service of this kind. Check the server address and try again. (The sign-in dialog's server field, and its notes after the sign-in load failed: the address)</extracomment>
            <translation>Le serveur %s n’a pas répondu comme un service de ce type. Vérifiez l’adresse du serveur, puis réessayez.</translation>
        </message>
        <message>
            <source>1246</source>
            <extracomment>English: Enter the address of the server's API, starting with http:// or https://. (The sign-in dialog's server field, and its notes after the sign-in load failed: the address)</extracomment>
            <translation>Saisissez l’adresse de l’API du serveur, en commençant par http:// ou https://.</translation>
        </message>
        <message>
            <source>1247</source>
            <extracomment>English: %s @ %s (An account in the accounts list: the user name, the server; the signed-in one is marked)</extracomment>
            <translation>%s @ %s</translation>
        </message>
        <message>
            <source>1248</source>
            <extracomment>English: %s @ %s (signed in) (An account in the accounts list: the user name, the server; the signed-in one is marked)</extracomment>
            <translation>%s @ %s (connecté)</translation>
        </message>
        <message>
            <source>1130</source>
            <extracomment>English: Updating… (Reading: the line above the rows while the shown timeline refreshes and while an older page comes, the menu command that clears the unread count, and a user list's page back)</extracomment>
            <translation>Actualisation…</translation>
        </message>
        <message>
            <source>1131</source>
            <extracomment>English: Loading older statuses… (Reading: the line above the rows while the shown timeline refreshes and while an older page comes, the menu command that clears the unread count, and a user list's page back)</extracomment>
            <translation>Chargement des statuts plus anciens…</translation>
        </message>
        <message>
            <source>1134</source>
            <extracomment>English: Mark all as read (Reading: the line above the rows while the shown timeline refreshes and while an older page comes, the menu command that clears the unread count, and a user list's page back)</extracomment>
            <translation>Tout marquer comme lu</translation>
        </message>
        <message>
            <source>1135</source>
            <extracomment>English: Previous page (Reading: the line above the rows while the shown timeline refreshes and while an older page comes, the menu command that clears the unread count, and a user list's page back)</extracomment>
            <translation>Page précédente</translation>
        </message>
        <message>
            <source>1132</source>
            <extracomment>English: %s - %s · %s (The main window's title: the program, the signed-in user, the shown timeline)</extracomment>
            <translation>%s - %s · %s</translation>
        </message>
        <message>
            <source>1133</source>
            <extracomment>English: %s (%d) (A timeline's name with its unread count, in the title and in the menu: the name, the count)</extracomment>
            <translation>%s (%d)</translation>
        </message>
        <message>
            <source>1230</source>
            <extracomment>English: A microblogging client for your computer. (About: what the program is, on a desktop or laptop and on a handheld's screen)</extracomment>
            <translation>Un client de microblogage pour votre ordinateur.</translation>
        </message>
        <message>
            <source>1231</source>
            <extracomment>English: A microblogging client for your phone. (About: what the program is, on a desktop or laptop and on a handheld's screen)</extracomment>
            <translation>Un client de microblogage pour votre téléphone.</translation>
        </message>
        <message>
            <source>1140</source>
            <extracomment>English: New followers: %d (Mutes, blocks and alerts by kind Body line of the new-items notification: the count of new followers)</extracomment>
            <translation>Nouveaux abonnés : %d</translation>
        </message>
        <message>
            <source>1141</source>
            <extracomment>English: Mute @%s (Profile menu items: the screen name)</extracomment>
            <translation>Masquer @%s</translation>
        </message>
        <message>
            <source>1142</source>
            <extracomment>English: Unmute @%s (Profile menu items: the screen name)</extracomment>
            <translation>Ne plus masquer @%s</translation>
        </message>
        <message>
            <source>1143</source>
            <extracomment>English: Block @%s (Profile menu items: the screen name)</extracomment>
            <translation>Bloquer @%s</translation>
        </message>
        <message>
            <source>1144</source>
            <extracomment>English: Unblock @%s (Profile menu items: the screen name)</extracomment>
            <translation>Débloquer @%s</translation>
        </message>
        <message>
            <source>1145</source>
            <extracomment>English: Block %s? Their statuses leave your timelines and they cannot follow you. (Block questions and their results: the user's name)</extracomment>
            <translation>Bloquer %s ? Ses statuts disparaîtront de vos fils et cette personne ne pourra plus vous suivre.</translation>
        </message>
        <message>
            <source>1146</source>
            <extracomment>English: Unblock %s? (Block questions and their results: the user's name)</extracomment>
            <translation>Débloquer %s ?</translation>
        </message>
        <message>
            <source>1147</source>
            <extracomment>English: You blocked %s. (Block questions and their results: the user's name)</extracomment>
            <translation>Vous avez bloqué %s.</translation>
        </message>
        <message>
            <source>1148</source>
            <extracomment>English: You unblocked %s. (Block questions and their results: the user's name)</extracomment>
            <translation>Vous avez débloqué %s.</translation>
        </message>
        <message>
            <source>1149</source>
            <extracomment>English: This server cannot block users. (A block asked of a server that has no blocks)</extracomment>
            <translation>Ce serveur ne permet pas de bloquer des utilisateurs.</translation>
        </message>
        <message>
            <source>1150</source>
            <extracomment>English: Mute this program (Status view menu item)</extracomment>
            <translation>Masquer ce programme</translation>
        </message>
        <message>
            <source>1151</source>
            <extracomment>English: Muted (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Masqués</translation>
        </message>
        <message>
            <source>1152</source>
            <extracomment>English: User (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Utilisateur</translation>
        </message>
        <message>
            <source>1153</source>
            <extracomment>English: Word or phrase (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Mot ou expression</translation>
        </message>
        <message>
            <source>1154</source>
            <extracomment>English: Hashtag (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Hashtag</translation>
        </message>
        <message>
            <source>1155</source>
            <extracomment>English: Program (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Programme</translation>
        </message>
        <message>
            <source>1156</source>
            <extracomment>English: Nothing is muted. (The Muted options page: its title and list row label, the kinds, the empty list)</extracomment>
            <translation>Rien n’est masqué.</translation>
        </message>
        <message>
            <source>1157</source>
            <extracomment>English: %s: %s (A row of the Muted page: the kind, the value)</extracomment>
            <translation>%s : %s</translation>
        </message>
        <message>
            <source>1158</source>
            <extracomment>English: Muted: %s (Said in passing after a mute was added or removed: what)</extracomment>
            <translation>Masquage ajouté : %s</translation>
        </message>
        <message>
            <source>1159</source>
            <extracomment>English: No longer muted: %s (Said in passing after a mute was added or removed: what)</extracomment>
            <translation>Masquage retiré : %s</translation>
        </message>
        <message>
            <source>1160</source>
            <extracomment>English: Mute a @user, #tag, word or phrase: (The label of the Muted page's edit)</extracomment>
            <translation>Masquer @utilisateur, #hashtag, mot ou expression :</translation>
        </message>
        <message>
            <source>1161</source>
            <extracomment>English: Alert to new statuses of friends (Alerts by kind on the Refresh and alerts page)</extracomment>
            <translation>M’alerter des statuts des amis</translation>
        </message>
        <message>
            <source>1162</source>
            <extracomment>English: Alert to new mentions (Alerts by kind on the Refresh and alerts page)</extracomment>
            <translation>M’alerter des nouvelles mentions</translation>
        </message>
        <message>
            <source>1163</source>
            <extracomment>English: Alert to new direct messages (Alerts by kind on the Refresh and alerts page)</extracomment>
            <translation>M’alerter des messages privés</translation>
        </message>
        <message>
            <source>1164</source>
            <extracomment>English: Alert to new followers (Alerts by kind on the Refresh and alerts page)</extracomment>
            <translation>M’alerter des nouveaux abonnés</translation>
        </message>
        <message>
            <source>1165</source>
            <extracomment>English: Add (The Muted page's menu items)</extracomment>
            <translation>Ajouter</translation>
        </message>
        <message>
            <source>1166</source>
            <extracomment>English: Remove (The Muted page's menu items)</extracomment>
            <translation>Retirer</translation>
        </message>
        <message>
            <source>1167</source>
            <extracomment>English: Add as a program (The Muted page's menu items)</extracomment>
            <translation>Ajouter comme programme</translation>
        </message>
        <message>
            <source>1270</source>
            <extracomment>English: This timeline is too large to show (A timeline whose answer is larger than the program takes in: the line above the rows it kept)</extracomment>
            <translation>Ce fil est trop volumineux pour être affiché</translation>
        </message>
        <message>
            <source>1170</source>
            <extracomment>English: This server does not have this timeline, so its entry in the Browse menu is now greyed for this account. (Browse: the public, network, tag, group and search timelines, and the entries pinned to the Browse menu A load of a timeline this server does not have (told once; its Browse entry is then greyed))</extracomment>
            <translation>Ce serveur ne propose pas ce fil : son entrée dans le menu « Explorer » est désormais grisée pour ce compte.</translation>
        </message>
        <message>
            <source>1171</source>
            <extracomment>English: This server has no such timeline. (The line above the list of such a timeline)</extracomment>
            <translation>Ce serveur ne propose pas ce fil.</translation>
        </message>
        <message>
            <source>1172</source>
            <extracomment>English: Public timeline (Titles and Browse menu items)</extracomment>
            <translation>Fil public</translation>
        </message>
        <message>
            <source>1173</source>
            <extracomment>English: Network timeline (Titles and Browse menu items)</extracomment>
            <translation>Fil du réseau</translation>
        </message>
        <message>
            <source>1174</source>
            <extracomment>English: Tag (Titles and Browse menu items)</extracomment>
            <translation>Hashtag</translation>
        </message>
        <message>
            <source>1175</source>
            <extracomment>English: Type a tag, without the #. (Titles and Browse menu items)</extracomment>
            <translation>Saisissez un hashtag, sans le #.</translation>
        </message>
        <message>
            <source>1176</source>
            <extracomment>English: Group (Titles and Browse menu items)</extracomment>
            <translation>Groupe</translation>
        </message>
        <message>
            <source>1177</source>
            <extracomment>English: Type the group's name, without the !. (Titles and Browse menu items)</extracomment>
            <translation>Saisissez le nom du groupe, sans le !.</translation>
        </message>
        <message>
            <source>1178</source>
            <extracomment>English: Search (Titles and Browse menu items)</extracomment>
            <translation>Recherche</translation>
        </message>
        <message>
            <source>1179</source>
            <extracomment>English: Type the words to look for. (Titles and Browse menu items)</extracomment>
            <translation>Saisissez les mots à rechercher.</translation>
        </message>
        <message>
            <source>1180</source>
            <extracomment>English: Search: %s (Title of a search: the words)</extracomment>
            <translation>Recherche : %s</translation>
        </message>
        <message>
            <source>1181</source>
            <extracomment>English: %s (member) (Title of a group's timeline the user belongs to: the group as "!name")</extracomment>
            <translation>%s (membre)</translation>
        </message>
        <message>
            <source>1182</source>
            <extracomment>English: Join group (Title of a group's timeline the user belongs to: the group as "!name")</extracomment>
            <translation>Rejoindre le groupe</translation>
        </message>
        <message>
            <source>1183</source>
            <extracomment>English: Leave group (Title of a group's timeline the user belongs to: the group as "!name")</extracomment>
            <translation>Quitter le groupe</translation>
        </message>
        <message>
            <source>1184</source>
            <extracomment>English: Pin to the Browse menu (Title of a group's timeline the user belongs to: the group as "!name")</extracomment>
            <translation>Épingler au menu « Explorer »</translation>
        </message>
        <message>
            <source>1185</source>
            <extracomment>English: Remove from the Browse menu (Title of a group's timeline the user belongs to: the group as "!name")</extracomment>
            <translation>Retirer du menu « Explorer »</translation>
        </message>
        <message>
            <source>1186</source>
            <extracomment>English: The Browse menu holds at most %d pinned timelines. Remove one first. (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Le menu « Explorer » contient au plus %d fils épinglés. Retirez-en d’abord un.</translation>
        </message>
        <message>
            <source>1187</source>
            <extracomment>English: Public (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Public</translation>
        </message>
        <message>
            <source>1188</source>
            <extracomment>English: Network (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Réseau</translation>
        </message>
        <message>
            <source>1189</source>
            <extracomment>English: Tags… (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Hashtags…</translation>
        </message>
        <message>
            <source>1190</source>
            <extracomment>English: Groups… (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Groupes…</translation>
        </message>
        <message>
            <source>1191</source>
            <extracomment>English: Search… (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Rechercher…</translation>
        </message>
        <message>
            <source>1194</source>
            <extracomment>English: Browse (Pinning when the Browse menu is full: the most pinned entries)</extracomment>
            <translation>Explorer</translation>
        </message>
        <message>
            <source>1210</source>
            <extracomment>English: Fit to window (The picture viewer's sizes: the picture scaled down to fit the window, or pixel for pixel)</extracomment>
            <translation>Ajuster à la fenêtre</translation>
        </message>
        <message>
            <source>1211</source>
            <extracomment>English: Actual size (The picture viewer's sizes: the picture scaled down to fit the window, or pixel for pixel)</extracomment>
            <translation>Taille réelle</translation>
        </message>
        <message>
            <source>1192</source>
            <extracomment>English: Joined %s (Browse: the list of the server's groups to pick a group timeline from, and joining or leaving a group Told in passing after joining or leaving: the group as "!name")</extracomment>
            <translation>Vous avez rejoint %s</translation>
        </message>
        <message>
            <source>1193</source>
            <extracomment>English: Left %s (Browse: the list of the server's groups to pick a group timeline from, and joining or leaving a group Told in passing after joining or leaving: the group as "!name")</extracomment>
            <translation>Vous avez quitté %s</translation>
        </message>
        <message>
            <source>1195</source>
            <extracomment>English: Groups (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Groupes</translation>
        </message>
        <message>
            <source>1196</source>
            <extracomment>English: The server lists no groups. (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Le serveur ne liste aucun groupe.</translation>
        </message>
        <message>
            <source>1197</source>
            <extracomment>English: The groups could not be listed. (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Les groupes n’ont pas pu être listés.</translation>
        </message>
        <message>
            <source>1201</source>
            <extracomment>English: Choose Menu, then "Type a name…", to open a group by its name. (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Choisissez « Menu », puis « Saisir un nom… », pour ouvrir un groupe par son nom.</translation>
        </message>
        <message>
            <source>1198</source>
            <extracomment>English: Type a name… (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Saisir un nom…</translation>
        </message>
        <message>
            <source>1199</source>
            <extracomment>English: Open (The group list's title, its line above the rows (none listed, or the list not given), what an empty list shows, and its menu items)</extracomment>
            <translation>Ouvrir</translation>
        </message>
        <message>
            <source>1200</source>
            <extracomment>English: %s, %s (A row of the group list: the group as "!name", its full name)</extracomment>
            <translation>%s, %s</translation>
        </message>
        <message>
            <source>1232</source>
            <extracomment>English: I'm trying Quorbit, a microblogging client for my computer. (Tell a friend: the text offered to a friend on a desktop or laptop (151 is the one on a handheld's screen))</extracomment>
            <translation>J’essaie Quorbit, un client de microblogage pour mon ordinateur.</translation>
        </message>
        <message>
            <source>1100</source>
            <extracomment>English: The server said: %s (Refusals: a request the server answered with an error of its own, shown as the server wrote it (its error text))</extracomment>
            <translation>Réponse du serveur : %s</translation>
        </message>
        <message>
            <source>1101</source>
            <extracomment>English: There is no user "%s". The server said: %s (A profile asked for by a name the server does not know: the screen name, the server's text)</extracomment>
            <translation>L’utilisateur « %s » n’existe pas. Réponse du serveur : %s</translation>
        </message>
    </context>
    <context>
        <name>menus</name>
        <message>
            <source>Menu</source>
            <translation>Menu</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>Actualiser</translation>
        </message>
        <message>
            <source>Go to user…</source>
            <translation>Aller à l’utilisateur…</translation>
        </message>
        <message>
            <source>My profile</source>
            <translation>Mon profil</translation>
        </message>
        <message>
            <source>Post what I'm playing</source>
            <translation>Publier ce que j’écoute</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>Aide</translation>
        </message>
        <message>
            <source>Send feedback</source>
            <translation>Envoyer un commentaire</translation>
        </message>
        <message>
            <source>Tell a friend</source>
            <translation>Recommander à un ami</translation>
        </message>
        <message>
            <source>Quorbit on the web</source>
            <translation>Quorbit sur le web</translation>
        </message>
        <message>
            <source>Check for updates</source>
            <translation>Rechercher des mises à jour</translation>
        </message>
        <message>
            <source>About Quorbit</source>
            <translation>À propos de Quorbit</translation>
        </message>
        <message>
            <source>Exit</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Attach photo…</source>
            <translation>Joindre une photo…</translation>
        </message>
        <message>
            <source>Insert short link…</source>
            <translation>Insérer un lien court…</translation>
        </message>
        <message>
            <source>Post my location</source>
            <translation>Publier ma position</translation>
        </message>
        <message>
            <source>Reply</source>
            <translation>Répondre</translation>
        </message>
        <message>
            <source>Direct message</source>
            <translation>Message privé</translation>
        </message>
        <message>
            <source>Share…</source>
            <translation>Partager…</translation>
        </message>
        <message>
            <source>Author's profile</source>
            <translation>Profil de l’auteur</translation>
        </message>
        <message>
            <source>Author's timeline</source>
            <translation>Fil de l’auteur</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Terminé</translation>
        </message>
        <message>
            <source>Mention</source>
            <translation>Mentionner</translation>
        </message>
        <message>
            <source>Timeline</source>
            <translation>Fil</translation>
        </message>
        <message>
            <source>Following</source>
            <translation>Abonnements</translation>
        </message>
        <message>
            <source>Followers</source>
            <translation>Abonnés</translation>
        </message>
        <message>
            <source>Profile picture</source>
            <translation>Photo de profil</translation>
        </message>
        <message>
            <source>Show on map</source>
            <translation>Afficher sur la carte</translation>
        </message>
        <message>
            <source>Send</source>
            <translation>Envoyer</translation>
        </message>
        <message>
            <source>Mention in a status</source>
            <translation>Mentionner dans un statut</translation>
        </message>
        <message>
            <source>Profile</source>
            <translation>Profil</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Se connecter</translation>
        </message>
        <message>
            <source>New account…</source>
            <translation>Nouveau compte…</translation>
        </message>
        <message>
            <source>Delete account</source>
            <translation>Supprimer le compte</translation>
        </message>
        <message>
            <source>Empty cache</source>
            <translation>Vider le cache</translation>
        </message>
        <message>
            <source>Next page</source>
            <translation>Page suivante</translation>
        </message>
    </context>
    <context>
        <name>dialogs</name>
        <message>
            <source>New status</source>
            <translation>Nouveau statut</translation>
        </message>
        <message>
            <source>What are you doing?</source>
            <translation>Que faites-vous ?</translation>
        </message>
        <message>
            <source>Attach my position</source>
            <translation>Joindre ma position</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>Statut</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Se connecter</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>Nom d’utilisateur</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Mot de passe</translation>
        </message>
        <message>
            <source>Server</source>
            <translation>Serveur</translation>
        </message>
        <message>
            <source>Sign in with your screen name, not your e-mail address.</source>
            <translation>Connectez-vous avec votre nom d’utilisateur, pas avec votre adresse e-mail.</translation>
        </message>
        <message>
            <source>Profile</source>
            <translation>Profil</translation>
        </message>
        <message>
            <source>Go to user</source>
            <translation>Aller à l’utilisateur</translation>
        </message>
        <message>
            <source>Screen name</source>
            <translation>Nom d’utilisateur</translation>
        </message>
        <message>
            <source>Type the user's screen name, without the @.</source>
            <translation>Saisissez le nom d’utilisateur, sans le @.</translation>
        </message>
        <message>
            <source>Text size</source>
            <translation>Taille du texte</translation>
        </message>
        <message>
            <source>Colours</source>
            <translation>Couleurs</translation>
        </message>
        <message>
            <source>Names in the timeline</source>
            <translation>Noms dans le fil</translation>
        </message>
        <message>
            <source>Wrap around at the ends of a list</source>
            <translation>Revenir au début en fin de liste</translation>
        </message>
        <message>
            <source>Check for new items</source>
            <translation>Rechercher de nouveaux éléments</translation>
        </message>
        <message>
            <source>Checks skip the friends timeline</source>
            <translation>Ne pas vérifier le fil des amis</translation>
        </message>
        <message>
            <source>Alert me to new items</source>
            <translation>M’alerter des nouveautés</translation>
        </message>
        <message>
            <source>Don't check while roaming</source>
            <translation>Ne pas vérifier en itinérance</translation>
        </message>
        <message>
            <source>Items per request</source>
            <translation>Éléments par requête</translation>
        </message>
        <message>
            <source>Show after sign-in</source>
            <translation>Afficher après la connexion</translation>
        </message>
        <message>
            <source>Show profile pictures</source>
            <translation>Afficher les photos de profil</translation>
        </message>
        <message>
            <source>Open links via the mobile proxy</source>
            <translation>Liens via le proxy mobile</translation>
        </message>
        <message>
            <source>Shorten a link</source>
            <translation>Raccourcir un lien</translation>
        </message>
        <message>
            <source>Long link</source>
            <translation>Lien long</translation>
        </message>
        <message>
            <source>Type or paste the link; its short form goes into your status.</source>
            <translation>Saisissez ou collez le lien ; sa forme courte sera insérée dans votre statut.</translation>
        </message>
        <message>
            <source>The short link is inserted at the cursor.</source>
            <translation>Le lien court est inséré à la position du curseur.</translation>
        </message>
        <message>
            <source>Picture</source>
            <translation>Image</translation>
        </message>
        <message>
            <source>Direct message</source>
            <translation>Message privé</translation>
        </message>
        <message>
            <source>Message:</source>
            <translation>Message :</translation>
        </message>
        <message>
            <source>Cache folder</source>
            <translation>Dossier du cache</translation>
        </message>
        <message>
            <source>Timelines and profile pictures are kept here so they show at once. Emptying the cache frees the space; they are fetched again when needed.</source>
            <translation>Les fils et les photos de profil sont conservés ici pour s’afficher immédiatement. Vider le cache libère l’espace ; ils seront récupérés à nouveau si nécessaire.</translation>
        </message>
        <message>
            <source>About</source>
            <translation>À propos</translation>
        </message>
        <message>
            <source>Read your timelines, mentions, direct messages and favorites, and post with photos, short links and places. Options, accounts and your own profile are in the menu of the main screen.</source>
            <translation>Lisez vos fils, mentions, messages privés et favoris, et publiez avec photos, liens courts et lieux. Les options, les comptes et votre propre profil se trouvent dans le menu de l’écran principal.</translation>
        </message>
        <message>
            <source>Retweet</source>
            <translation>Retweet</translation>
        </message>
        <message>
            <source>Retweet style</source>
            <translation>Type de retweet</translation>
        </message>
        <message>
            <source>Browse</source>
            <translation>Explorer</translation>
        </message>
    </context>
</TS>
